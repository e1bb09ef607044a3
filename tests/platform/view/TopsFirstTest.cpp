#include "platform/view/TopsFirst.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/render/MeshBuilder.h"

namespace {
using Triangle = std::array<uint32_t, 3>;

std::vector<Triangle> TrianglesOf(const std::vector<uint32_t>& indices) {
    std::vector<Triangle> out;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) out.push_back({indices[i], indices[i + 1], indices[i + 2]});
    return out;
}

bool FacesUp(const Mesh& mesh, const Triangle& t) {
    for (uint32_t corner : t)
        if (corner >= mesh.normals.size() || mesh.normals[corner].y < 0.7f) return false;
    return true;
}

// What the mesh draws must not change, only its order: every triangle once, the tops
// ahead of the rest, and each group in the builder's own order, so a face painted over
// another in the same plane still lies on top.
void ExpectTopsFirst(const Mesh& mesh) {
    const std::vector<Triangle> given = TrianglesOf(mesh.indices), drawn = TrianglesOf(TopsFirst(mesh));
    std::vector<Triangle> tops, rest;
    for (const Triangle& t : given) (FacesUp(mesh, t) ? tops : rest).push_back(t);
    std::vector<Triangle> expected = tops;
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(drawn, expected);
}
}  // namespace

TEST(TopsFirstTest, TheTopsComeFirstAndEveryTriangleIsDrawnOnceInItsOwnOrder) {
    // A block with a sign painted over its front wall and a roof light on its top, added last.
    MeshBuilder block;
    block.Box({0, 0, 0}, {4, 3, 4});
    block.Quad({-1, 1, -2.01f}, {1, 1, -2.01f}, {1, 2, -2.01f}, {-1, 2, -2.01f}, {0, 0, -1}, {0, 0}, {1, 1});
    block.Quad({-1, 1.51f, -1}, {-1, 1.51f, 1}, {1, 1.51f, 1}, {1, 1.51f, -1}, kUp, {0, 0}, {1, 1});
    const Mesh mesh = block.mesh();
    ExpectTopsFirst(mesh);
    const std::vector<uint32_t> order = TopsFirst(mesh);
    ASSERT_EQ(order.size(), mesh.indices.size());
    const Triangle first = TrianglesOf(order).front();
    EXPECT_TRUE(FacesUp(mesh, first));
}

TEST(TopsFirstTest, DamagedMeshesKeepWhatTheyHave) {
    struct Case {
        const char* what;
        std::vector<Vec3> normals;
        std::vector<uint32_t> indices;
        std::vector<uint32_t> drawn;
    };
    const Vec3 side(1, 0, 0);
    const std::vector<Case> cases = {
        {"nothing", {}, {}, {}},
        {"an index past the corners stays among the rest", {side, kUp, kUp, kUp}, {0, 0, 0, 1, 2, 9, 1, 2, 3}, {1, 2, 3, 0, 0, 0, 1, 2, 9}},
        {"a last, unfinished triangle is left out", {kUp, kUp, kUp}, {0, 1, 2, 0, 1}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        Mesh mesh;
        mesh.normals = c.normals;
        mesh.positions.assign(c.normals.size(), Vec3(0));
        mesh.indices = c.indices;
        EXPECT_EQ(TopsFirst(mesh), c.drawn) << c.what;
    }
}
