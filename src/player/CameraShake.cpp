/*
 * Jolts the camera by placing it each frame at a random offset, scaled by shakeMagnitude, from the
 * local position stored in Awake. When idle it writes that position back every frame, so other
 * local moves do not last.
 */
#include "player/CameraShake.h"

#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void CameraShake::Awake() {
    cameraTransform = &transform();
    originalPosition = cameraTransform->localPosition();
}

void CameraShake::Update() {
    if (shakeTimeRemaining > 0) {
        cameraTransform->SetLocalPosition(originalPosition + Random::insideUnitSphere() * shakeMagnitude);
        // With dampingSpeed 2, a 0.5 second shake ends after 0.25 seconds.
        shakeTimeRemaining -= Time::deltaTime() * dampingSpeed;
    } else {
        shakeTimeRemaining = 0;
        cameraTransform->SetLocalPosition(originalPosition);
    }
}

void CameraShake::Shake(float magnitude, float duration) {
    shakeMagnitude = magnitude;
    shakeDuration = duration;
    shakeTimeRemaining = duration;
}

void CameraShake::Shake_N() { shakeTimeRemaining = shakeDuration; }
