/*
 * Moves a vehicle to a parking slot frame by frame, reading the slot once at the start, so later
 * movement of the slot has no effect.
 */
#include "player/ParkingGlide.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Time.h"

namespace {
// A plain normalised blend, taking the short way round.
Quat Blend(const Quat& from, Quat to, float t) {
    // A quaternion and its negative are the same rotation; flipping one when the dot product is
    // negative avoids blending the long way.
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}
}  // namespace

Routine ParkingGlide(Ref<GameObject> vehicle, Ref<GameObject> target, float parkingSpeed) {
    if (!vehicle || !target) {
        Log::Warning("Parking glide without a vehicle or a parking slot");
        co_return;
    }
    const Vec3 startPosition = vehicle->transform().position();
    const Quat startRotation = vehicle->transform().rotation();
    const Vec3 slot = target->transform().position();
    const Vec3 endPosition{slot.x, startPosition.y, slot.z};
    const Quat endRotation = target->transform().rotation();
    if (parkingSpeed <= 0) {
        // A slot that would never be reached: park at once rather than glide forever.
        Log::Warning("Parking glide with parkingSpeed " + std::to_string(parkingSpeed) + ": parked at once");
    } else {
        float t = 0;
        while (t < 1) {
            // At parkingSpeed 0.5 and 0.02 s frames, t grows by 0.01, giving about 100 frames or
            // two seconds.
            t += Time::deltaTime() * parkingSpeed;
            const float k = std::clamp(t, 0.0f, 1.0f);
            vehicle->transform().SetPositionAndRotation(startPosition + (endPosition - startPosition) * k,
                                                        Blend(startRotation, endRotation, k));
            co_await NextFrame();
            // The vehicle may have gone during the wait, so it is tested before its transform is
            // used again.
            if (!vehicle) co_return;
        }
    }
    vehicle->transform().SetPositionAndRotation(endPosition, endRotation);
}
