/*
 * Builds one frame's minimap picture by projecting world positions through a live MinimapDisplay.
 * Collect picks the map first; with none it returns an empty picture whose `shown` stays false.
 * Streets and then routes go through AddStrokes, which keeps the pieces whose two ends both
 * project, while the map hands over its markers already placed.
 */
#include "platform/view/MinimapPicture.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/GameObject.h"
#include "platform/minimap/MinimapDisplay.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/minimap/MinimapRoute.h"
#include "platform/roads/RoadNetwork.h"

namespace {
// A street crosses the edge of the disc somewhere along it: cut into short
// pieces, the pieces inside are drawn and the rest dropped.
constexpr int kPieces = 16;

void AddStrokes(const MinimapDisplay& map, const Vec3& from, const Vec3& to,
                std::vector<MinimapPicture::Stroke>& out) {
    std::optional<Vec2> previous = map.WorldToMap(from);
    for (int i = 1; i <= kPieces; ++i) {
        // The last step is 16/16, exactly 1, so the final piece ends on `to` itself.
        const std::optional<Vec2> next =
            map.WorldToMap(from + (to - from) * (static_cast<float>(i) / kPieces));
        // A piece with just one end on the map is dropped whole, so a street can stop up to a
        // sixteenth of its length short of the edge.
        if (previous && next) out.push_back({*previous, *next});
        previous = next;
    }
}

const MinimapDisplay* LiveMinimap() {
    // The first one that qualifies, in the order of Live(), is used.
    for (const MinimapDisplay* map : MinimapDisplay::Live())
        if (map->sourceCamera() && !map->gameObject().destroyRequested()) return map;
    return nullptr;
}
}  // namespace

MinimapPicture MinimapPicture::Collect() {
    MinimapPicture picture;
    const MinimapDisplay* map = LiveMinimap();
    if (!map) return picture;
    picture.shown = true;
    for (const RoadNetwork* roads : RoadNetwork::Live()) {
        if (roads->gameObject().destroyRequested()) continue;
        const RoadGraph& graph = roads->graph;
        std::set<std::pair<int, int>> drawn;  // the two lanes of a street draw once
        for (size_t lane = 0; lane < graph.laneCount(); ++lane) {
            const RoadLane& l = graph.lane(static_cast<int>(lane));
            if (!graph.HasNode(l.from) || !graph.HasNode(l.to)) continue;
            // Lanes 3 to 7 and 7 to 3 both give the key {3, 7}, so the second insert fails and is
            // skipped.
            if (!drawn.insert({std::min(l.from, l.to), std::max(l.from, l.to)}).second) continue;
            AddStrokes(*map, graph.node(l.from).position, graph.node(l.to).position, picture.streets);
        }
    }
    for (const MinimapRoute* route : MinimapRoute::Live()) {
        if (!route->visible() || route->gameObject().destroyRequested()) continue;
        const std::vector<Vec3>& points = route->points();
        // Written as i + 1 < size because size - 1 would wrap round on an empty route.
        for (size_t i = 0; i + 1 < points.size(); ++i) AddStrokes(*map, points[i], points[i + 1], picture.route);
    }
    for (const auto& [marker, at] : map->VisibleMarkers()) picture.markers.push_back({at, marker->icon});
    return picture;
}
