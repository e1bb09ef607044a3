/*
 * Gives each mesh an id, checks its arrays and works out its bounds lazily. The bounds getters
 * call UpdateBounds first, which recomputes only when version_ has moved, so once bounds are known
 * a change to positions shows only after MarkChanged.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace {
uint64_t NextId() {
    // Atomic, so meshes made on several threads still get different ids.
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextId()) {}

Mesh::Mesh(const Mesh& other)
    : name(other.name),
      positions(other.positions),
      normals(other.normals),
      uvs(other.uvs),
      colors(other.colors),
      indices(other.indices),
      id_(NextId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    positions = other.positions;
    normals = other.normals;
    uvs = other.uvs;
    colors = other.colors;
    indices = other.indices;
    // The id stays this mesh's own, so the new version is what tells that the contents changed.
    MarkChanged();
    return *this;
}

bool Mesh::Valid() const {
    const size_t n = positions.size();
    if (normals.size() != n || uvs.size() != n || colors.size() != n || indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(), [n](uint32_t i) { return i < n; });
}

void Mesh::UpdateBounds() const {
    if (boundsVersion_ == version_) return;
    boundsVersion_ = version_;
    centre_ = low_ = high_ = Vec3(0);
    radius_ = 0;
    if (positions.empty()) return;
    low_ = high_ = positions.front();
    for (const Vec3& p : positions) {
        low_ = glm::min(low_, p);
        high_ = glm::max(high_, p);
    }
    // The sphere is centred on the box, not on the average point: x = 0, 1 and 4 give centre 2 and
    // radius 2.
    centre_ = (low_ + high_) * 0.5f;
    for (const Vec3& p : positions) radius_ = std::max(radius_, glm::length(p - centre_));
}

Vec3 Mesh::boundsCentre() const {
    UpdateBounds();
    return centre_;
}

float Mesh::boundsRadius() const {
    UpdateBounds();
    return radius_;
}

Vec3 Mesh::boundsLow() const {
    UpdateBounds();
    return low_;
}

Vec3 Mesh::boundsHigh() const {
    UpdateBounds();
    return high_;
}
