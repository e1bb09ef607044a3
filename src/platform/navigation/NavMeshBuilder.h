// Collects the walkable ground of a scene and the boxes standing on it, and
// bakes them into the navmesh the Navigation system walks its agents on.
// Content fills one when it builds a scene and calls Build at the end.
#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/navigation/NavMeshSettings.h"

class NavMeshBuilder {
  public:
    NavMeshSettings settings;

    // A triangle soup of walkable surfaces, indices three to a triangle, either
    // winding: walkable ground faces up. Bad indices drop the batch with a log line.
    void AddWalkableTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices);
    // A flat walkable rectangle: a plaza, a pavement, a test floor.
    void AddWalkableRectangle(const Vec3& center, const Vec2& size);
    // A box that walkers go around (a building, a wall), turned `yawDegrees` about the vertical.
    void AddObstacle(const Vec3& center, const Vec3& halfExtents, float yawDegrees = 0);

    size_t triangleCount() const { return indices_.size() / 3; }

    // Bakes and hands the navmesh to Navigation, replacing the one it had.
    // False, with a log line, when nothing walkable came out.
    bool Build() const;

  private:
    struct Obstacle {
        Vec3 center, halfExtents;
        float yawDegrees;
    };
    std::vector<float> vertices_;  // x, y, z as Recast reads them
    std::vector<int> indices_;
    std::vector<Obstacle> obstacles_;
};
