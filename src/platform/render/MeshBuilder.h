// Puts meshes together from simple solids (boxes, cylinders, spheres, rings,
// faces) in the colour last painted, each placed by the current placement.
// Triangles are wound so their front faces the side their normals point to,
// whatever order a caller gives the corners in, so back faces can be culled.
#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <string>

#include "platform/render/Mesh.h"

class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name = {});

    MeshBuilder& Paint(Color color);
    // Shapes added next stand where this matrix puts them (identity to start).
    MeshBuilder& Place(const glm::mat4& placement);

    // A flat four-cornered face; the texture runs from uvLow at `a` to uvHigh at `c`.
    MeshBuilder& Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Vec2 uvLow = {0, 0}, Vec2 uvHigh = {1, 1});
    // Sides square to the axes; the texture repeats every `tile` metres, or
    // spans each face once when `tile` is 0.
    MeshBuilder& Box(Vec3 centre, Vec3 size, float tile = 0);
    // Upright, from `base` up by `height`, with both ends closed.
    MeshBuilder& Cylinder(Vec3 base, float radius, float height, int sides = 12);
    // Upright cone or frustum, `topRadius` 0 for a point.
    MeshBuilder& Cone(Vec3 base, float radius, float topRadius, float height, int sides = 12);
    MeshBuilder& Sphere(Vec3 centre, float radius, int slices = 10, int stacks = 6);
    // A ring lying in the x-z plane round `centre`: `radius` to the middle of its tube.
    MeshBuilder& Ring(Vec3 centre, float radius, float tube, int segments = 24, int sides = 6);
    MeshBuilder& Append(const Mesh& mesh);

    std::shared_ptr<Mesh> Build() const;
    const Mesh& mesh() const { return mesh_; }

  private:
    uint32_t Vertex(Vec3 position, Vec3 normal, Vec2 uv);
    void Triangle(uint32_t a, uint32_t b, uint32_t c);

    Mesh mesh_;
    Color color_ = Colors::White;
    glm::mat4 placement_{1};
    glm::mat3 normalPlacement_{1};
};
