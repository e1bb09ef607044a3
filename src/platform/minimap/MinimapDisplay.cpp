#include "platform/minimap/MinimapDisplay.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/minimap/MinimapMarker.h"

namespace {
// The heading on the ground. A minimap camera looks down, so its up points
// where it is heading; the little ground part its forward has when the camera
// it hangs under is pitched points the other way, and must not flip the map.
Vec2 GroundHeading(const Transform& camera) {
    Vec3 forward = camera.forward();
    Vec2 heading(forward.x, forward.z);
    if (forward.y < -0.5f || glm::length(heading) < 1e-3f) heading = Vec2(camera.up().x, camera.up().z);
    if (glm::length(heading) < 1e-3f) return Vec2(0, 1);
    return glm::normalize(heading);
}
}  // namespace

std::optional<Vec2> MinimapDisplay::WorldToMap(const Vec3& world) const {
    GameObject* camera = sourceCamera_.get();
    if (!camera || worldRadius <= 0) return std::nullopt;
    const Transform& t = camera->transform();
    Vec3 offset = world - t.position();
    Vec2 heading = GroundHeading(t);
    Vec2 right(heading.y, -heading.x);
    Vec2 ground(offset.x, offset.z);
    Vec2 map(glm::dot(ground, right) / worldRadius, glm::dot(ground, heading) / worldRadius);
    if (glm::length(map) > 1) return std::nullopt;
    return map;
}

std::vector<MinimapDisplay::MarkerOnMap> MinimapDisplay::VisibleMarkers() const {
    std::vector<MarkerOnMap> visible;
    for (MinimapMarker* marker : MinimapMarker::Shown())
        if (auto p = WorldToMap(marker->transform().position())) visible.push_back({marker, *p});
    return visible;
}
