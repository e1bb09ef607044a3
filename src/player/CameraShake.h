// A short jolt of the camera it sits on, used when the player takes a vehicle.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class Transform;

class CameraShake : public Component {
  public:
    float shakeMagnitude = 0.1f;
    float shakeDuration = 0.5f;
    float dampingSpeed = 1.0f;
    Transform* cameraTransform = nullptr;
    Vec3 originalPosition{0, 0, 0};
    float shakeTimeRemaining = 0;

    void Awake() override;
    void Update() override;

    void Shake(float magnitude, float duration);
    void Shake_N();
};
