#include "platform/minimap/MinimapMarker.h"

#include <algorithm>

namespace {
// Markers leave on disable, which destroy and the engine's reset both pass
// through, so the list never outlives its markers.
std::vector<MinimapMarker*>& ShownMarkers() {
    static std::vector<MinimapMarker*> markers;
    return markers;
}
}  // namespace

const std::vector<MinimapMarker*>& MinimapMarker::Shown() { return ShownMarkers(); }

void MinimapMarker::OnEnable() { ShownMarkers().push_back(this); }

void MinimapMarker::OnDisable() {
    auto& markers = ShownMarkers();
    markers.erase(std::remove(markers.begin(), markers.end(), this), markers.end());
}
