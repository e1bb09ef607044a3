// The chase view both vehicle cameras share: behind and above a target,
// easing after it so a turn swings the view round instead of snapping it.
#pragma once

#include "platform/Math.h"

class Transform;

struct FollowRig {
    float distance = 6;    // behind the target
    float height = 2.5f;   // above it
    float lookHeight = 1;  // the point looked at, above the target's origin
    float followRate = 6;  // how quickly the camera closes the gap, per second

    // Moves `camera` towards its place behind `target` by one frame of `dt` seconds.
    void Follow(Transform& camera, const Transform& target, float dt) const;
    // Puts `camera` straight into its place, as when the target is first taken.
    void Snap(Transform& camera, const Transform& target) const;
};

// The rotation that faces `direction` (+z forward) with `up` above it.
Quat LookRotation(const Vec3& direction, const Vec3& up = kUp);
