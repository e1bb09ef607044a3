// A fixed triangle mesh (road surfaces, ramps, building shells). It cannot be
// part of a body's shape: on a Rigidbody object it is a static collider that
// follows its object, as if code moved it, with a log line.
#pragma once

#include <vector>

#include "platform/physics/Collider.h"

class MeshCollider : public Collider {
  public:
    // Three indices per triangle into `vertices`, in the object's own space.
    // Indices out of range drop their triangle, with a log line.
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    size_t triangleCount() const { return indices_.size() / 3; }
    // As given to SetMesh, whole triangles only; an index may be out of range.
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

  protected:
    ShapeKey shapeKey() const override { return {static_cast<float>(meshVersion_), 0, 0, 0}; }
    btCollisionShape* CreateShape(const Vec3& scale) const override;
    bool canMove() const override { return false; }

  private:
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
    int meshVersion_ = 0;
};
