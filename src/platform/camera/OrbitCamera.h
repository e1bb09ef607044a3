// A camera that circles a target at a distance, looking at it: a showroom
// view the player turns by dragging and pulls nearer or farther within the
// distance limits. Left alone it turns slowly by itself.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

class OrbitCamera : public Component {
  public:
    Ref<GameObject> target;
    float distance = 7;
    float minDistance = 7;
    float maxDistance = 7;
    float yawDegrees = 35;     // round the target, from behind it (-z) towards +x
    float pitchDegrees = 15;   // above the target's horizon
    float minPitchDegrees = 2;
    float maxPitchDegrees = 60;
    float lookHeight = 0.8f;   // the point looked at, above the target's origin
    float idleTurnDegreesPerSecond = 8;

    // New limits, and the distance kept within them.
    void SetDistanceLimits(float newDistance, float minimum, float maximum);
    // A drag: turns round the target and tilts, the tilt kept within its limits.
    void Orbit(float yawDelta, float pitchDelta);
    // Nearer (negative) or farther, kept within the distance limits.
    void Zoom(float delta);

    void LateUpdate() override;
};
