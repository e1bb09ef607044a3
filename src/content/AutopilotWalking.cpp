#include "content/AutopilotWalking.h"

#include <algorithm>
#include <cmath>

#include "content/AutopilotDriving.h"
#include "platform/Transform.h"
#include "player/TpsController_Custom.h"

namespace {
constexpr float kWalkFacingDegrees = 50;
constexpr float kCloseMetres = 2;
constexpr float kCloseFacingDegrees = 20;
constexpr float kFullTurnDegrees = 25;
constexpr float kFacedDegrees = 4;
// Out from the side and round the corner this far past the body, so that
// coming near enough to either waypoint (kCornerWithin) is clear of it, and
// the last stretch to the spot stays past the end.
constexpr float kCornerMargin = 0.8f;
constexpr float kPastTheEnd = 0.8f;
constexpr float kCornerWithin = 0.5f;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

namespace AutopilotWalking {

bool WalkTo(TpsController_Custom& rider, const Vec3& target, float within) {
    Vec3 at = rider.transform().position();
    float distance = FlatDistance(at, target);
    if (distance <= within) {
        Stop(rider);
        return true;
    }
    float error = HeadingError(Flat(rider.transform().forward()), Flat(target - at));
    // Close in, turn to face it before stepping: a stride while still turning circles it.
    float facing = kWalkFacingDegrees;
    float stride = std::abs(error) < facing ? std::min(1.0f, 0.3f + distance) : 0.0f;
    rider.moveInput = {std::clamp(error / kFullTurnDegrees, -1.0f, 1.0f), stride};
    return false;
}

void Stop(TpsController_Custom& rider) { rider.moveInput = {0, 0}; }

bool Face(TpsController_Custom& rider, const Vec3& target) {
    float error =
        HeadingError(Flat(rider.transform().forward()), Flat(target - rider.transform().position()));
    if (std::abs(error) < kFacedDegrees) {
        Stop(rider);
        return true;
    }
    rider.moveInput = {std::clamp(error / kFullTurnDegrees, -1.0f, 1.0f), 0};
    return false;
}

bool WalkRound(TpsController_Custom& rider, const Transform& body, const Vec3& spot, Vec2 clearance) {
    Vec3 local = body.InverseTransformPoint(rider.transform().position());
    float end = spot.z < 0 ? -1.0f : 1.0f;
    if (local.z * end > clearance.y) return WalkTo(rider, body.TransformPoint(spot), 0.3f);
    float side = local.x < 0 ? -1.0f : 1.0f;
    Vec3 waypoint = std::abs(local.x) < clearance.x ? Vec3(side * (clearance.x + kCornerMargin), 0, local.z)
                                                    : Vec3(side * clearance.x, 0, end * (clearance.y + kPastTheEnd));
    WalkTo(rider, body.TransformPoint(waypoint), kCornerWithin);
    return false;
}

}  // namespace AutopilotWalking
