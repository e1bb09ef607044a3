/*
 * Keeps a mesh as plain vertex and index lists and builds a Bullet triangle shape from them on
 * request. SetMesh raises the version that serves as the shape key, so a new mesh counts as a
 * changed shape. CreateShape copies the scaled triangles into a store the returned shape owns, so
 * later changes to the lists leave a built shape alone.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletCollisionCommon.h>

#include <memory>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BulletMath.h"

namespace {

// Bullet's mesh shape reads the triangles it was built on for as long as it
// lives, so the shape keeps them.
struct TriangleStore {
    std::unique_ptr<btTriangleMesh> triangles;
};

// TriangleStore must stay the first base: it is then constructed before Bullet's shape takes the
// pointer, and destroyed after it.
class OwningMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
  public:
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : TriangleStore{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

}  // namespace

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    if (indices.size() % 3 != 0) {
        Log::Warning("Mesh for '" + gameObject().name + "' has " + std::to_string(indices.size()) +
                     " indices, not whole triangles; the rest is dropped");
        // Eight indices leave a remainder of 2, so six stay: two triangles.
        indices.resize(indices.size() - indices.size() % 3);
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ++meshVersion_;
}

btCollisionShape* MeshCollider::CreateShape(const Vec3& scale) const {
    auto mesh = std::make_unique<btTriangleMesh>();
    int dropped = 0;
    int count = static_cast<int>(vertices_.size());
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // SetMesh lets such indices through, so they must be caught before they index vertices_.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++dropped;
            continue;
        }
        mesh->addTriangle(ToBullet(vertices_[a] * scale), ToBullet(vertices_[b] * scale),
                          ToBullet(vertices_[c] * scale));
    }
    if (dropped > 0)
        Log::Warning("Mesh for '" + gameObject().name + "' has " + std::to_string(dropped) +
                     " triangles with indices out of range; they are dropped");
    if (mesh->getNumTriangles() == 0) {
        Log::Warning("Mesh for '" + gameObject().name + "' has no triangles; it collides with nothing");
        return new btEmptyShape();
    }
    return new OwningMeshShape(std::move(mesh));
}
