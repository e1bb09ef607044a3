/*
 * Follow and Snap aim for the same place, computed from the target's level heading; Follow covers
 * part of the way, Snap all of it.
 */
#include "platform/camera/FollowRig.h"

#include <cmath>

#include "platform/Transform.h"

namespace {

// Dropping y keeps a pitching target from swinging the camera up or down. A target facing straight
// up or down has no heading left, so kForward stands in.
Vec3 FlatForward(const Transform& target) {
    Vec3 forward = target.forward();
    forward.y = 0;
    float length = glm::length(forward);
    return length > 1e-4f ? forward / length : kForward;
}

}  // namespace

Quat LookRotation(const Vec3& direction, const Vec3& up) {
    float length = glm::length(direction);
    if (length < 1e-6f) return IdentityRotation();
    Vec3 forward = direction / length;
    // Looking along the up axis leaves the roll undefined, so another axis takes its place.
    Vec3 above = std::abs(glm::dot(forward, glm::normalize(up))) > 0.999f ? kForward : up;
    // glm's left-handed look-at keeps +z as forward, which is our convention.
    return glm::quatLookAtLH(forward, above);
}

void FollowRig::Follow(Transform& camera, const Transform& target, float dt) const {
    Vec3 wanted = target.position() - FlatForward(target) * distance + kUp * height;
    // Exponential easing closes the same share of the gap per second at any frame rate: rate 6 at
    // 1/60 s gives about 0.095.
    float t = 1.0f - std::exp(-followRate * dt);
    Vec3 position = camera.position() + (wanted - camera.position()) * t;
    Vec3 lookAt = target.position() + kUp * lookHeight;
    camera.SetPositionAndRotation(position, LookRotation(lookAt - position));
}

void FollowRig::Snap(Transform& camera, const Transform& target) const {
    Vec3 position = target.position() - FlatForward(target) * distance + kUp * height;
    camera.SetPositionAndRotation(position, LookRotation(target.position() + kUp * lookHeight - position));
}
