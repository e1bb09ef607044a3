// The motorbike (and the helicopter, which rides as one): player control,
// throttle, brake and steering on two ray-cast wheels. It is held upright,
// by the rider or parked on its stand; nobody riding it, it holds its brakes.
// At a walking pace the rider's feet turn it. A fallen bike is stood up again by ResetBike.
// Needs a Rigidbody on the same object.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"

class WheelSet;

class BikeController : public Component {
  public:
    BikeController();
    ~BikeController() override;

    // Scene values, read when the wheels are first built.
    float wheelRadius = 0.33f;
    float wheelBase = 1.4f;
    float wheelMountHeight = 0.0f;
    float suspensionRestLength = 0.3f;
    // Scene values, read every step.
    float engineForce = 1800;  // newtons at the rear wheel
    float brakeForce = 1500;
    float maxSteerAngle = 30;  // degrees, at a standstill
    float maxSpeed = 100;      // km/h
    float maxReverseSpeed = 8;
    // How hard the bike is pulled back upright while ridden, per radian of lean
    // (it must beat gravity's pull on the leaning frame), and how much the lean is damped.
    float uprightStrength = 400;
    float uprightDamping = 40;
    float pitchDamping = 10;

    bool canControl() const { return canControl_; }
    void SetCanControl(bool on) { canControl_ = on; }

    void SetThrottle(float value);  // -1..1; below zero brakes, then reverses once stopped
    void SetBrake(float value);     // 0..1
    void SetSteer(float value);     // -1 full left .. 1 full right
    float throttle() const { return throttle_; }
    float brake() const { return brake_; }
    float steer() const { return steer_; }

    float speed() const;         // km/h, whichever way
    float forwardSpeed() const;  // km/h, negative when reversing
    // Lean about its own forward axis, in degrees, -180..180; positive when the right side is up.
    float rollDegrees() const;
    // Nose up positive, in degrees.
    float pitchDegrees() const;

    // Stands the bike upright where it is, keeping its heading, and stops it.
    void ResetBike();

    void FixedUpdate() override;
    void OnDisable() override;

  private:
    void HoldUpright();
    void Paddle(float throttle, float forwardKmh);

    std::unique_ptr<WheelSet> wheels_;
    bool canControl_ = false;
    float throttle_ = 0, brake_ = 0, steer_ = 0;
};
