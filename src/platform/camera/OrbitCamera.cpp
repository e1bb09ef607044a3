/*
 * Each late update advances the yaw, turns yaw and pitch into a direction, and places the camera
 * along it from the look-at point, facing back.
 */
#include "platform/camera/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/camera/FollowRig.h"

void OrbitCamera::SetDistanceLimits(float newDistance, float minimum, float maximum) {
    // Limits given in reverse are swapped, since std::clamp needs its low bound no greater than
    // its high one.
    minDistance = std::min(minimum, maximum);
    maxDistance = std::max(minimum, maximum);
    distance = std::clamp(newDistance, minDistance, maxDistance);
}

void OrbitCamera::Orbit(float yawDelta, float pitchDelta) {
    yawDegrees = std::fmod(yawDegrees + yawDelta, 360.0f);
    pitchDegrees = std::clamp(pitchDegrees + pitchDelta, minPitchDegrees, maxPitchDegrees);
}

void OrbitCamera::LateUpdate() {
    if (!target) return;
    Orbit(idleTurnDegreesPerSecond * Time::deltaTime(), 0);
    const float yaw = glm::radians(yawDegrees), pitch = glm::radians(pitchDegrees);
    // Unit length, so distance alone sets the radius: yaw 0, pitch 0 gives (0, 0, -1).
    const Vec3 around{std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
    const Vec3 lookAt = target->transform().position() + kUp * lookHeight;
    const Vec3 position = lookAt + around * distance;
    transform().SetPositionAndRotation(position, LookRotation(lookAt - position));
}
