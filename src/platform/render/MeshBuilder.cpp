/*
 * Turns simple solids into one growing mesh. The solids go through Vertex, which applies the
 * current placement and colour and returns the new vertex's index, and then through Triangle,
 * which settles the winding from the vertices already stored. Append uses Vertex too but copies
 * its triangles in the order they have. Place and Paint affect only what is added after them.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <utility>

MeshBuilder::MeshBuilder(std::string name) { mesh_.name = std::move(name); }

MeshBuilder& MeshBuilder::Paint(Color color) {
    color_ = color;
    return *this;
}

MeshBuilder& MeshBuilder::Place(const glm::mat4& placement) {
    placement_ = placement;
    // The inverse transpose keeps normals square to faces under uneven scaling: stretching x by 2
    // scales a normal's x by 0.5. The placement must be invertible, so no axis may be scaled to 0.
    normalPlacement_ = glm::transpose(glm::inverse(glm::mat3(placement)));
    return *this;
}

uint32_t MeshBuilder::Vertex(Vec3 position, Vec3 normal, Vec2 uv) {
    mesh_.positions.push_back(Vec3(placement_ * glm::vec4(position, 1)));
    Vec3 n = normalPlacement_ * normal;
    // A normal too short to give a direction becomes straight up instead of being divided by
    // almost zero.
    mesh_.normals.push_back(glm::length(n) > 1e-8f ? glm::normalize(n) : kUp);
    mesh_.uvs.push_back(uv);
    mesh_.colors.push_back(color_);
    return static_cast<uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& p = mesh_.positions;
    const auto& n = mesh_.normals;
    const Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    // The cross product points to the side from which a, b, c run anticlockwise. Corners (0,0,0),
    // (1,0,0), (0,1,0) give +z, so normals of -z make the dot negative and b and c swap. Testing
    // placed positions and normals makes this hold under a mirroring placement too.
    if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

MeshBuilder& MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Vec2 uvLow, Vec2 uvHigh) {
    const uint32_t ia = Vertex(a, normal, uvLow), ib = Vertex(b, normal, {uvHigh.x, uvLow.y}),
                   ic = Vertex(c, normal, uvHigh), id = Vertex(d, normal, {uvLow.x, uvHigh.y});
    // Both triangles share the diagonal from a to c, so the corners must go round the edge in
    // order.
    Triangle(ia, ib, ic);
    Triangle(ia, ic, id);
    return *this;
}

MeshBuilder& MeshBuilder::Box(Vec3 centre, Vec3 size, float tile) {
    const Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        // Upright faces take their texture's "up" from y, so windows stand the right way.
        const int across = axis == 0 ? 2 : 0;
        const int upward = axis == 1 ? 2 : 1;
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n(0), u(0), v(0);
            n[axis] = side;
            u[across] = h[across];
            v[upward] = h[upward];
            const Vec3 c = centre + n * h[axis];
            Vec2 high{1, 1};
            // A face 6 m wide and 3 m high with a tile of 3 gets high = {2, 1}: two repeats
            // across, one up.
            if (tile > 0) high = {size[across] / tile, size[upward] / tile};
            // A picture's top row is v = 0: the top of a face takes it, so it stands upright.
            Quad(c - u - v, c + u - v, c + u + v, c - u + v, n, {0, high.y}, {high.x, 0});
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Cone(Vec3 base, float radius, float topRadius, float height, int sides) {
    sides = std::max(sides, 3);
    // Tilts the side normals up as the cone narrows: radius 2, top 0 and height 2 give slope 1, a
    // normal 45 degrees up. The floor on height avoids dividing by zero.
    const float slope = (radius - topRadius) / std::max(height, 1e-4f);
    std::vector<uint32_t> bottom, top;
    // One column more than sides: the last stands where the first does but has u = 1, so the
    // texture does not run backwards across the seam.
    for (int i = 0; i <= sides; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        const Vec3 out(std::cos(a), 0, std::sin(a));
        const Vec3 normal = glm::normalize(out + Vec3(0, slope, 0));
        const float u = static_cast<float>(i) / static_cast<float>(sides);
        bottom.push_back(Vertex(base + out * radius, normal, {u, 0}));
        top.push_back(Vertex(base + out * topRadius + Vec3(0, height, 0), normal, {u, 1}));
    }
    for (int i = 0; i < sides; ++i) {
        Triangle(bottom[i], bottom[i + 1], top[i + 1]);
        Triangle(bottom[i], top[i + 1], top[i]);
    }
    for (float end : {0.0f, 1.0f}) {
        const float r = end > 0 ? topRadius : radius;
        // An end of radius 0 is a point and needs no cap. Caps get their own vertices because
        // their normals differ from the sides'.
        if (r <= 0) continue;
        const Vec3 n(0, end > 0 ? 1 : -1, 0);
        const Vec3 middle = base + Vec3(0, height * end, 0);
        const uint32_t centre = Vertex(middle, n, {0.5f, 0.5f});
        std::vector<uint32_t> rim;
        for (int i = 0; i <= sides; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
            rim.push_back(Vertex(middle + Vec3(std::cos(a), 0, std::sin(a)) * r, n,
                                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}));
        }
        for (int i = 0; i < sides; ++i) Triangle(centre, rim[i], rim[i + 1]);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(Vec3 base, float radius, float height, int sides) {
    return Cone(base, radius, radius, height, sides);
}

MeshBuilder& MeshBuilder::Sphere(Vec3 centre, float radius, int slices, int stacks) {
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    std::vector<uint32_t> grid;
    for (int i = 0; i <= stacks; ++i) {
        const float theta = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(stacks);
        for (int j = 0; j <= slices; ++j) {
            const float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(slices);
            const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            grid.push_back(Vertex(centre + n * radius, n,
                                  {static_cast<float>(j) / static_cast<float>(slices),
                                   static_cast<float>(i) / static_cast<float>(stacks)}));
        }
    }
    const int row = slices + 1;
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            const uint32_t a = grid[i * row + j], b = grid[(i + 1) * row + j], c = grid[(i + 1) * row + j + 1],
                           d = grid[i * row + j + 1];
            // At the poles a whole row of vertices falls on one point, so one triangle of each
            // cell there has no area and is skipped: 10 slices and 6 stacks give 100 triangles,
            // not 120.
            if (i > 0) Triangle(a, b, d);
            if (i + 1 < stacks) Triangle(d, b, c);
        }
    return *this;
}

MeshBuilder& MeshBuilder::Ring(Vec3 centre, float radius, float tube, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    std::vector<uint32_t> grid;
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 out(std::cos(a), 0, std::sin(a));
        for (int j = 0; j <= sides; ++j) {
            const float b = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(sides);
            // Round the tube the normal turns from outward at b = 0 to up at a quarter turn, then
            // inward and down.
            const Vec3 n = out * std::cos(b) + kUp * std::sin(b);
            grid.push_back(Vertex(centre + out * radius + n * tube, n,
                                  {static_cast<float>(i) / static_cast<float>(segments),
                                   static_cast<float>(j) / static_cast<float>(sides)}));
        }
    }
    const int row = sides + 1;
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            const uint32_t a = grid[i * row + j], b = grid[(i + 1) * row + j], c = grid[(i + 1) * row + j + 1],
                           d = grid[i * row + j + 1];
            Triangle(a, b, c);
            Triangle(a, c, d);
        }
    return *this;
}

MeshBuilder& MeshBuilder::Append(const Mesh& mesh) {
    if (!mesh.Valid()) return *this;
    // Vertex paints with color_, so the loop borrows it for each source colour and the caller's
    // paint is put back afterwards.
    const Color kept = color_;
    std::vector<uint32_t> mapped;
    mapped.reserve(mesh.vertexCount());
    for (size_t i = 0; i < mesh.vertexCount(); ++i) {
        color_ = mesh.colors[i];
        mapped.push_back(Vertex(mesh.positions[i], mesh.normals[i], mesh.uvs[i]));
    }
    color_ = kept;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        mesh_.indices.insert(mesh_.indices.end(),
                             {mapped[mesh.indices[i]], mapped[mesh.indices[i + 1]], mapped[mesh.indices[i + 2]]});
    return *this;
}

// Copies the mesh under a new id, so the builder can go on adding without changing what it
// returned.
std::shared_ptr<Mesh> MeshBuilder::Build() const { return std::make_shared<Mesh>(mesh_); }
