/*
 * Exercises mesh building, mesh checks and bounds, a pixel picture, sign lettering and the
 * graphics choices, all on values held in memory. The solids pass through one shared helper that
 * compares each triangle's corner order with its normals, first as built and then placed by a
 * matrix. The other tests make a small object, change one thing and read the result back, so they
 * share no state and may run in any order. Sizes are picked so that the expected numbers can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/TextRaster.h"
#include "platform/render/Texture.h"

namespace {
// Every triangle's front (its corners' turning, by the right hand) must face where its normals point:
// a renderer that culls back faces would otherwise drop the outside of a solid.
void ExpectFacesOutward(const Mesh& mesh, const std::string& what) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the remaining
    // solids are still checked after one fails. That is why the solid's label goes into each
    // message.
    ASSERT_TRUE(mesh.Valid()) << what;
    ASSERT_GT(mesh.triangleCount(), 0u) << what;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // The cross product's length is twice the triangle's area. A triangle squeezed to a line
        // gives almost zero and has no direction to compare, so it is skipped below.
        const Vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        if (glm::length(face) < 1e-7f) continue;  // a sphere's pole
        const Vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        ASSERT_GT(glm::dot(face, normal), 0) << what << ": triangle " << i / 3 << " faces inward";
        // And outward from the solid's middle, for the closed ones centred at the origin.
        const Vec3 middle = (mesh.positions[a] + mesh.positions[b] + mesh.positions[c]) / 3.0f;
        // The ring is left out because the triangles around its hole rightly face the origin. The
        // small negative limit lets the flat quad pass: it lies in the plane through the origin,
        // so its dot product is 0.
        if (what != "ring") {
            ASSERT_GT(glm::dot(face, middle), -1e-5f) << what << ": triangle " << i / 3;
        }
    }
}
}  // namespace

TEST(MeshBuilderTest, EverySolidFacesOutwardHoweverItIsPlaced) {
    struct Case {
        std::string what;
        std::function<void(MeshBuilder&)> add;
    };
    const std::vector<Case> cases = {
        {"box", [](MeshBuilder& m) { m.Box({0, 0, 0}, {2, 1, 3}, 0.5f); }},
        {"cylinder", [](MeshBuilder& m) { m.Cylinder({0, -1, 0}, 0.5f, 2, 7); }},
        {"cone", [](MeshBuilder& m) { m.Cone({0, -1, 0}, 1, 0, 2, 5); }},
        {"sphere", [](MeshBuilder& m) { m.Sphere({0, 0, 0}, 1.5f, 9, 5); }},
        {"ring", [](MeshBuilder& m) { m.Ring({0, 0, 0}, 3, 0.2f, 12, 5); }},
        // A quad given clockwise is still wound to face its normal.
        {"quad", [](MeshBuilder& m) { m.Quad({-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, kUp); }},
    };
    for (const Case& c : cases) {
        MeshBuilder plain;
        c.add(plain);
        ExpectFacesOutward(plain.mesh(), c.what);
        // Turned on its side and stretched, the winding follows.
        MeshBuilder turned;
        // The matrix on the right acts first: the solid is stretched to double height along y,
        // then turned by 90 degrees. Uneven stretching is the harder case, since normals do not
        // follow it the way points do.
        turned.Place(glm::rotate(glm::mat4(1), glm::radians(90.0f), kForward) * glm::scale(glm::mat4(1), {1, 2, 1}));
        c.add(turned);
        if (c.what != "quad") ExpectFacesOutward(turned.mesh(), c.what);
    }
}

TEST(MeshBuilderTest, PlacedPartsKeepTheirColourAndUnitNormals) {
    MeshBuilder builder("Van");
    builder.Paint({1, 0, 0, 1}).Box({0, 0, 0}, {1, 1, 1});
    builder.Place(glm::translate(glm::mat4(1), {5, 0, 0}) * glm::scale(glm::mat4(1), {3, 3, 3}));
    builder.Paint({0, 0, 1, 1}).Box({0, 0, 0}, {1, 1, 1});
    const auto mesh = builder.Build();
    // Two boxes of six faces with four corners each give 48. Corners are not shared between faces,
    // because each face needs its own normal.
    ASSERT_EQ(mesh->vertexCount(), 48u);
    EXPECT_EQ(mesh->colors.front(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(mesh->colors.back(), (Color{0, 0, 1, 1}));
    // The second box is scaled by 3, so a normal put through that matrix without being normalised
    // again would not have length 1.
    for (const Vec3& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1, 1e-5f);
    // The second box spans 3.5 .. 6.5 in x: the bounds reach from -0.5 to 6.5.
    EXPECT_NEAR(mesh->boundsCentre().x, 3, 1e-5f);
    // Half of the 7 m width is the least the radius can be; the big box's corners lie off the x
    // axis and need more.
    EXPECT_GE(mesh->boundsRadius(), 3.5f);
    EXPECT_EQ(mesh->name, "Van");
}

TEST(MeshBuilderTest, BoxFacesTileTheirTextureUprightAndAppendKeepsColours) {
    MeshBuilder builder;
    builder.Box({0, 0, 0}, {7, 3.5f, 1}, 3.5f);
    const Mesh& box = builder.mesh();
    // The -x face (first four corners): along z 1 m, up 3.5 m; its top takes the picture's top row (v = 0).
    float top = -1, bottom = -1;
    // Both values start at -1, outside the expected 0 and 1, so a face without upper or lower
    // corners would fail the checks.
    for (int i = 0; i < 4; ++i) {
        if (box.positions[i].y > 0) top = box.uvs[i].y;
        if (box.positions[i].y < 0) bottom = box.uvs[i].y;
    }
    EXPECT_FLOAT_EQ(top, 0);
    EXPECT_FLOAT_EQ(bottom, 1);
    float widest = 0;
    for (const Vec2& uv : box.uvs) widest = std::max(widest, uv.x);
    EXPECT_FLOAT_EQ(widest, 2) << "the 7 m side repeats twice";

    MeshBuilder joined;
    // Green is set before the white box is appended, so a tint would show in the first colour. The
    // empty mesh at the end must add no vertices.
    joined.Paint({0, 1, 0, 1}).Append(box).Append(Mesh{});
    EXPECT_EQ(joined.mesh().vertexCount(), box.vertexCount());
    EXPECT_EQ(joined.mesh().colors.front(), Colors::White) << "appended vertices keep their own colour";
}

// Each broken mesh starts as a fresh copy of the good one and gets a single fault, so every
// refusal has one possible cause: a missing colour, an index one past the last vertex, or an index
// count that three does not divide.
TEST(MeshTest, ValidityCatchesMismatchedArraysAndStrayIndices) {
    Mesh mesh = *MeshBuilder().Box({0, 0, 0}, {1, 1, 1}).Build();
    EXPECT_TRUE(mesh.Valid());
    Mesh shortColours = mesh;
    shortColours.colors.pop_back();
    EXPECT_FALSE(shortColours.Valid());
    Mesh stray = mesh;
    stray.indices.back() = static_cast<uint32_t>(stray.vertexCount());
    EXPECT_FALSE(stray.Valid());
    Mesh ragged = mesh;
    ragged.indices.pop_back();
    EXPECT_FALSE(ragged.Valid());
    EXPECT_NE(mesh.id(), stray.id()) << "a copy is a new mesh to upload";
    EXPECT_EQ(Mesh().boundsRadius(), 0);
}

TEST(MeshTest, BoundsFollowAChangeOnlyOnceItIsMarked) {
    Mesh mesh = *MeshBuilder().Box({0, 0, 0}, {2, 2, 2}).Build();
    // The radius is read before the points move, so the equality below shows a kept value. Whoever
    // edits positions directly must call MarkChanged, or the bounds stay those of the old shape.
    const float before = mesh.boundsRadius();
    const uint64_t version = mesh.version();
    for (Vec3& p : mesh.positions) p *= 10.0f;
    EXPECT_EQ(mesh.boundsRadius(), before) << "kept until the change is marked";
    mesh.MarkChanged();
    EXPECT_GT(mesh.version(), version);
    EXPECT_NEAR(mesh.boundsRadius(), before * 10, 1e-3f);
}

TEST(TextureTest, PixelsOutsideThePictureAreIgnoredAndReadTransparent) {
    Texture texture("t", 4, 2);
    texture.Set(3, 1, {1, 0, 0.5f, 1});
    // The picture is 4 wide, so x runs from 0 to 3 and 4 is the first column outside.
    texture.Set(4, 0, {0, 0, 0, 1});
    texture.Set(-1, 0, {0, 0, 0, 1});
    const Color c = texture.Get(3, 1);
    EXPECT_EQ(c.r, 1);
    // The tolerance leaves room for channels kept in eight bits: 0.5 comes back as 127/255 or
    // 128/255, about 0.002 off.
    EXPECT_NEAR(c.b, 0.5f, 0.003f);
    EXPECT_EQ(texture.Get(0, 0), Colors::White) << "a new picture is white";
    EXPECT_EQ(texture.Get(4, 0), (Color{0, 0, 0, 0}));
    // Width 0 and height -3 are both raised to 1, and one pixel takes four entries.
    EXPECT_EQ(Texture("empty", 0, -3).pixels.size(), 4u) << "at least one pixel";
}

TEST(TextRasterTest, TheSignCarriesItsTextInInkOnItsBackground) {
    const Color ink{1, 1, 1, 1}, board{0.7f, 0.1f, 0.1f, 1};
    const auto sign = TextRaster::Sign("PIZZA", 256, 64, ink, board);
    ASSERT_EQ(sign->width, 256);
    // The edges start crossed over, left at 256 and right at -1, so the first inked pixel sets
    // both. With no ink at all the width check below fails too.
    int inked = 0, corners = 0, left = sign->width, right = -1;
    for (int y = 0; y < sign->height; ++y)
        for (int x = 0; x < sign->width; ++x) {
            const Color c = sign->Get(x, y);
            // Green separates the two colours best: 1 for the ink against 0.1 for the board, while
            // red is 0.7 on the board already.
            if (c.g > 0.9f) {
                ++inked;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 63}, {255, 63}}) corners += sign->Get(x, y).g < 0.2f;
    EXPECT_GT(inked, 400) << "the letters are drawn";
    EXPECT_GT(right - left, 100) << "five letters across the board";
    // The left margin is left and the right one is 255 - right; they may differ by 6 pixels at
    // most.
    EXPECT_NEAR(left, sign->width - 1 - right, 6) << "centred";
    EXPECT_EQ(corners, 4) << "the edges are the board";
    // A longer name is shrunk to fit: nothing is cut at the ends.
    const auto longer = TextRaster::Sign("SANDWICHES AND MORE", 256, 64, ink, board);
    for (int y = 0; y < 64; ++y) {
        EXPECT_LT(longer->Get(0, y).g, 0.5f);
        EXPECT_LT(longer->Get(255, y).g, 0.5f);
    }
}

TEST(RenderQualityTest, EachGraphicsChoiceCostsAndShowsMoreThanTheOneBelow) {
    // Starts at 1 because each choice is compared with the one below it. Neighbours may share a
    // shadow map size, but the other values must strictly grow.
    for (int choice = 1; choice <= 3; ++choice) {
        const RenderQuality lower = RenderQuality::ForChoice(choice - 1), higher = RenderQuality::ForChoice(choice);
        EXPECT_GE(higher.shadowMapSize, lower.shadowMapSize) << choice;
        EXPECT_GT(higher.particleShare, lower.particleShare) << choice;
        EXPECT_GT(higher.drawDistance, lower.drawDistance) << choice;
        EXPECT_GT(higher.detailDistance, lower.detailDistance) << choice;
        EXPECT_LT(higher.detailDistance, higher.drawDistance) << choice;
    }
    EXPECT_EQ(RenderQuality::ForChoice(0).shadowMapSize, 0) << "the lowest choice draws no shadows";
    // Choices outside 0 to 3 take the nearest end, so 7 acts as 3 and -2 as 0.
    EXPECT_EQ(RenderQuality::ForChoice(7).drawDistance, RenderQuality::ForChoice(3).drawDistance);
    EXPECT_EQ(RenderQuality::ForChoice(-2).drawDistance, RenderQuality::ForChoice(0).drawDistance);
}
