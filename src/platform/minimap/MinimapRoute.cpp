/*
 * Keeps a road path between two ends up to date while calculation is switched on. The setters only
 * record an end and drop calculated_; Refresh, run on starting and in each LateUpdate, resolves
 * both ends and decides whether to search again, keep the path or clear it.
 */
#include "platform/minimap/MinimapRoute.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

// An end that was never set has neither object nor point, and gives nothing just as one whose
// object is gone.
std::optional<Vec3> MinimapRoute::End::Position() const {
    if (!followsObject) return point;
    if (GameObject* o = follow.get()) return o->transform().position();
    return std::nullopt;
}

void MinimapRoute::SetStart(GameObject* follow) {
    start_ = {follow, std::nullopt, true};
    // Forces a search at the next Refresh even if the new end lies within recalculateDistance of
    // the old one.
    calculated_ = false;
}

void MinimapRoute::SetStart(const Vec3& point) {
    start_ = {nullptr, point, false};
    calculated_ = false;
}

void MinimapRoute::SetDestination(GameObject* follow) {
    destination_ = {follow, std::nullopt, true};
    calculated_ = false;
}

void MinimapRoute::SetDestination(const Vec3& point) {
    destination_ = {nullptr, point, false};
    calculated_ = false;
}

void MinimapRoute::StartCalculatingAndShowing() {
    calculating_ = true;
    calculated_ = false;
    missingEndLogged_ = false;
    Refresh();
}

void MinimapRoute::StopAndHide() {
    calculating_ = false;
    Clear();
}

// Ends move during Update, so the route looks at them after it.
void MinimapRoute::LateUpdate() { Refresh(); }

void MinimapRoute::Refresh() {
    if (!calculating_) return;
    std::optional<Vec3> from = start_.Position();
    std::optional<Vec3> to = destination_.Position();
    if (!from || !to || !roads) {
        // A vehicle can be destroyed under a shown route; the line goes until an end is set again.
        if (!missingEndLogged_)
            Log::Warning(roads ? "Minimap route has no start or destination; nothing shown"
                               : "Minimap route has no road network; nothing shown");
        missingEndLogged_ = true;
        Clear();
        return;
    }
    missingEndLogged_ = false;
    // Measured from the ends of the last search, not the last frame, so slow movement adds up: at
    // a limit of 1, steps of 0.3 trigger on the fourth (1.2).
    if (calculated_ && glm::distance(*from, usedStart_) <= recalculateDistance &&
        glm::distance(*to, usedDestination_) <= recalculateDistance)
        return;
    Recalculate(*from, *to);
}

void MinimapRoute::Recalculate(const Vec3& from, const Vec3& to) {
    RoadPath path = roads->graph.FindPath(from, to);
    points_ = std::move(path.points);
    length_ = path.length;
    usedStart_ = from;
    usedDestination_ = to;
    // Set even when the path has no points, so a pair without a route is not searched again every
    // frame.
    calculated_ = true;
}

void MinimapRoute::Clear() {
    points_.clear();
    length_ = 0;
    calculated_ = false;
}
