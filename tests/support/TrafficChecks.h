// Checks on traffic that tests of the traffic itself and of the city share:
// how far a car is from its lane, and whether two cars' footprints overlap.
#pragma once

#include <algorithm>
#include <array>
#include <utility>

#include "platform/Math.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/traffic/TrafficSystem.h"

inline namespace traffic_checks {
inline float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + ab * t);
}

// Two car footprints on the ground overlap unless some edge direction of
// either separates them.
inline bool FootprintsOverlap(const Transform& a, const Transform& b, const Vec3& size) {
    auto corners = [&](const Transform& t) {
        Vec2 c(t.position().x, t.position().z);
        Vec2 f = glm::normalize(Vec2(t.forward().x, t.forward().z)) * (size.z / 2);
        Vec2 r = Vec2(f.y, -f.x) * (size.x / size.z);
        return std::array<Vec2, 4>{c + f + r, c + f - r, c - f - r, c - f + r};
    };
    auto ca = corners(a), cb = corners(b);
    for (const auto* box : {&ca, &cb})
        for (int i = 0; i < 2; ++i) {
            Vec2 axis = (*box)[i + 1] - (*box)[i];
            auto span = [&](const std::array<Vec2, 4>& c) {
                float lo = glm::dot(c[0], axis), hi = lo;
                for (const Vec2& p : c)
                    lo = std::min(lo, glm::dot(p, axis)), hi = std::max(hi, glm::dot(p, axis));
                return std::pair{lo, hi};
            };
            auto [aLo, aHi] = span(ca);
            auto [bLo, bHi] = span(cb);
            if (aHi < bLo || bHi < aLo) return false;
        }
    return true;
}

// On the straight of its lane, 1 mm at most off it and facing along it; or on
// its way round a corner, near the junction.
inline bool OnItsWay(const TrafficSystem& traffic, const TrafficCar& car, const RoadGraph& roads) {
    const Vec3 p = car.transform().position();
    const RoadLane& lane = roads.lane(car.lane());
    const float turn = traffic.TurnLength(car.lane());
    const bool turning = (car.previousLane() >= 0 && car.distance() < turn) ||
                         (car.nextLane() >= 0 && car.distance() > lane.length - turn);
    if (turning) {
        const int junction = car.distance() < turn ? lane.from : lane.to;
        return glm::distance(p, roads.node(junction).position) < turn + traffic.laneOffset + 0.5f;
    }
    return DistanceToSegment(p, traffic.LanePosition(car.lane(), 0), traffic.LanePosition(car.lane(), lane.length)) <
               1e-3f &&
           glm::dot(car.transform().forward(), roads.LaneDirection(car.lane())) > 0.999f;
}
}  // namespace traffic_checks
