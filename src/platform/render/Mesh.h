// Triangles that a renderer draws: positions with a normal, a texture
// coordinate and a colour each, and three indices a triangle. A mesh is plain
// data, so scene builders make and test them without any graphics; the window
// uploads each mesh once, keyed by its id, and again when its version moves on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

class Mesh {
  public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;

    // Unique for every mesh made in this run, copies included.
    uint64_t id() const { return id_; }
    // Call after changing the arrays of a mesh that may already be drawn.
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    // Every array as long as the positions and every index inside them.
    bool Valid() const;
    // The sphere round every position, in the mesh's own space (radius 0 when
    // empty), as of the last MarkChanged.
    Vec3 boundsCentre() const;
    float boundsRadius() const;
    // The box round every position, in the mesh's own space, as of the last MarkChanged.
    Vec3 boundsLow() const;
    Vec3 boundsHigh() const;

  private:
    void UpdateBounds() const;

    uint64_t id_;
    uint64_t version_ = 0;
    // Worked out on first use after a change: culling asks every frame.
    mutable uint64_t boundsVersion_ = ~uint64_t(0);
    mutable Vec3 centre_{0}, low_{0}, high_{0};
    mutable float radius_ = 0;
};
