/*
 * Checks the far meshes of the loaded gameplay scene against the full ones they stand in for. One
 * test compares face counts and bounding boxes; the other casts rays outward from each building's
 * solid box and expects a wall or roof in the way, near and far. Both load level index 0 and walk
 * the engine's object list, so they test the meshes the scene really built. OutsideFaceAlong does
 * the ray casting on plain mesh data, without physics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "GameplaySceneFixture.h"
#include "platform/render/MeshRenderer.h"

namespace {
// Where a ray from `from` along `direction` first meets a triangle facing the
// way it goes (an outside face seen from within), or a negative number.
float OutsideFaceAlong(const Mesh& mesh, Vec3 from, Vec3 direction) {
    float nearest = -1;
    // Three indices make one triangle. The `i + 2` bound also copes with an empty list or an
    // incomplete last triple.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                   c = mesh.positions[mesh.indices[i + 2]];
        // The first corner's normal stands for the whole face. Faces turned against the ray are
        // skipped, so an inside face can't pass for an outer wall.
        if (glm::dot(mesh.normals[mesh.indices[i]], direction) <= 0) continue;
        const Vec3 ab = b - a, ac = c - a, p = glm::cross(direction, ac);
        const float det = glm::dot(ab, p);
        // A determinant near zero means the ray runs parallel to the triangle or the triangle has
        // no area; dividing by it would give meaningless results.
        if (std::abs(det) < 1e-9f) continue;
        const Vec3 s = from - a;
        const float u = glm::dot(s, p) / det;
        const Vec3 q = glm::cross(s, ab);
        const float v = glm::dot(direction, q) / det, t = glm::dot(ac, q) / det;
        // u and v place the hit within the triangle. The small tolerance keeps a ray that hits the
        // shared edge of two triangles from slipping between them, and a negative t lies behind
        // the start.
        if (u < -1e-5f || v < -1e-5f || u + v > 1 + 1e-5f || t < 0) continue;
        if (nearest < 0 || t < nearest) nearest = t;
    }
    return nearest;
}
}  // namespace

class FarLookTest : public GameplaySceneFixture {};

TEST_F(FarLookTest, EveryFarLookHasFewerFacesInTheSameOutline) {
    Load(0);
    std::set<std::string> kinds;
    for (const auto& object : Engine::Get().objects()) {
        const auto* renderer = object ? object->GetComponent<MeshRenderer>() : nullptr;
        if (!renderer || !renderer->farMesh) continue;
        const Mesh &full = *renderer->mesh, &far = *renderer->farMesh;
        // The kind is the name up to its first space, so "Wheel 3" counts as "Wheel"; a name
        // without a space is kept whole.
        kinds.insert(full.name.substr(0, full.name.find(' ')));
        EXPECT_TRUE(far.Valid()) << far.name;
        // Whole-number arithmetic avoids rounding: a full mesh of 300 indices needs a far mesh of
        // fewer than 210.
        EXPECT_LT(far.indices.size() * 10, full.indices.size() * 7) << far.name << ": under 70% of the faces";
        // The same box, give or take what a round part loses to fewer sides.
        const Vec3 size = full.boundsHigh() - full.boundsLow();
        // The far box may shrink by 15% of the size plus 0.01 at each end but grow by just 0.01. A
        // side 2 long may thus move in by up to 0.31.
        const Vec3 slack = size * 0.15f + Vec3(0.01f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(far.boundsLow()[axis], full.boundsLow()[axis] - 0.01f) << far.name;
            EXPECT_LE(far.boundsHigh()[axis], full.boundsHigh()[axis] + 0.01f) << far.name;
            EXPECT_LE(far.boundsLow()[axis], full.boundsLow()[axis] + slack[axis]) << far.name;
            EXPECT_GE(far.boundsHigh()[axis], full.boundsHigh()[axis] - slack[axis]) << far.name;
        }
    }
    // Exact equality fails on a kind that lost its far mesh as well as on a new one, and also if
    // the loop found nothing to compare.
    EXPECT_EQ(kinds, (std::set<std::string>{"Block", "Body", "Furniture", "Wheel"}));
}

TEST_F(FarLookTest, ABuildingsSolidBoxIsCoveredByItsBlocksWallsAndRoofsFromEverySideAndAbove) {
    Load(0);
    // What a block's buildings show, near and far: where one backs onto the next, the next's walls cover it.
    std::map<const GameObject*, std::vector<const MeshRenderer*>> blocks;
    for (const auto& object : Engine::Get().objects()) {
        const auto* renderer = object ? object->GetComponent<MeshRenderer>() : nullptr;
        if (renderer && glm::all(glm::greaterThan(renderer->solidHigh, renderer->solidLow)))
            blocks[object->parent()].push_back(renderer);
    }
    // A hit at any distance on any building of the block is enough. Positions are used without a
    // transform, so the buildings of one parent must share a coordinate space.
    auto meets = [](const std::vector<const MeshRenderer*>& buildings, bool far, Vec3 from, Vec3 out) {
        return std::any_of(buildings.begin(), buildings.end(), [&](const MeshRenderer* b) {
            return OutsideFaceAlong(far ? *b->farMesh : *b->mesh, from, out) >= 0;
        });
    };
    int solids = 0;
    for (const auto& [block, buildings] : blocks)
        for (const MeshRenderer* renderer : buildings) {
            ++solids;
            ASSERT_TRUE(renderer->farMesh) << renderer->mesh->name;
            const Vec3 low = renderer->solidLow, high = renderer->solidHigh;
            // From just inside each face of the box, out along it: every point meets a wall or roof.
            const Vec3 outward[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}};
            for (const Vec3& out : outward)
                for (float s : {0.05f, 0.3f, 0.5f, 0.7f, 0.95f})
                    for (float r : {0.05f, 0.5f, 0.95f}) {
                        // On a wall, s runs along it and r up it; on the roof, s runs along x and
                        // r along z. The two branches below then move side points onto their face.
                        Vec3 at = low + (high - low) * Vec3(s, out.y != 0 ? 1 : r, out.y != 0 ? r : s);
                        if (out.x != 0)
                            at = Vec3(out.x > 0 ? high.x : low.x, low.y + (high.y - low.y) * r,
                                      low.z + (high.z - low.z) * s);
                        if (out.z != 0) at.z = out.z > 0 ? high.z : low.z;
                        // Starting 0.01 inside keeps a wall that lies exactly on the box face
                        // ahead of the ray instead of at its origin.
                        const Vec3 from = at - out * 0.01f;
                        for (bool far : {false, true})
                            EXPECT_TRUE(meets(buildings, far, from, out))
                                << renderer->mesh->name << (far ? " far" : "") << " open at " << at.x << ","
                                << at.y << "," << at.z;
                    }
        }
    // These minimums keep the test from passing on a scene with few or no solid boxes, where the
    // loops would check almost nothing.
    EXPECT_GE(blocks.size(), 16u) << "every block of level 1";
    EXPECT_GT(solids, 40) << "most blocks are four buildings";
}
