// A camera that circles a target at a distance, looking at it: a showroom
// view that turns slowly round what it shows. The distance is kept within
// its limits, and the tilt within its own.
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
    // Turns round the target and tilts, the tilt kept within its limits.
    void Orbit(float yawDelta, float pitchDelta);

    void LateUpdate() override;
};
