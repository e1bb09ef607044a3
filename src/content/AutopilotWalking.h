// How the autopilot walks the rider, through the on-foot stick: turn towards
// the target, stride while roughly facing it, and go round a parked vehicle
// (solid, and pushed by a stride into it) to reach a spot at its end.
#pragma once

#include "platform/Math.h"

class TpsController_Custom;
class Transform;

namespace AutopilotWalking {
// One frame; true (standing) once within `within` metres of `target`.
bool WalkTo(TpsController_Custom& rider, const Vec3& target, float within);
void Stop(TpsController_Custom& rider);
// One frame; true once facing `target` closely enough for the look-and-press ray.
bool Face(TpsController_Custom& rider, const Vec3& target);
// One frame towards `spot`, given in `body`'s own space at one of its ends:
// along the side, round the corner, then in. `clearance` is half the body's
// width and half its length, each with the rider's reach and a margin.
bool WalkRound(TpsController_Custom& rider, const Transform& body, const Vec3& spot, Vec2 clearance);
}  // namespace AutopilotWalking
