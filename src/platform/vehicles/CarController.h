// The van (and any four-wheeled car): engine on and off, player control, pedals
// and steering on ray-cast wheels, an automatic gearbox, indicators, and the
// kit-wide choices of the player's vehicle and of the phone's steering method.
// Needs a Rigidbody on the same object; its colliders are the shell.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"

class Rigidbody;
class WheelSet;

enum class IndicatorMode { Off = 0, Right = 1, Left = 2, All = 3 };
enum class MobileSteering { Buttons = 0, Tilt = 1, Wheel = 2, Joystick = 3 };

class CarController : public Component {
  public:
    CarController();
    ~CarController() override;

    // Scene values, read when the wheels are first built.
    float wheelRadius = 0.4f;
    float wheelBase = 3.0f;         // front axle to rear axle
    float trackWidth = 1.8f;        // left wheel to right wheel
    float wheelMountHeight = 0.0f;  // suspension top, in the object's space
    float suspensionRestLength = 0.35f;
    // Scene values, read every step.
    float engineForce = 7000;  // newtons at the driven wheels in first gear
    float brakeForce = 12000;
    float handbrakeForce = 12000;
    float maxSteerAngle = 35;    // degrees, at a standstill
    float maxSpeed = 110;        // km/h
    float maxReverseSpeed = 25;  // km/h
    int gearCount = 5;

    IndicatorMode indicatorMode = IndicatorMode::Off;

    void StartEngine() { engineRunning_ = true; }
    void StopEngine() { engineRunning_ = false; }
    bool engineRunning() const { return engineRunning_; }

    // Input reaches the wheels only while the player has control; giving it
    // makes this the active player vehicle.
    bool canControl() const { return canControl_; }
    void SetCanControl(bool on);

    void SetThrottle(float value);  // -1..1; below zero brakes, then reverses once stopped
    void SetBrake(float value);     // 0..1
    void SetSteer(float value);     // -1 full left .. 1 full right
    void SetHandbrake(bool on) { handbrake_ = on; }
    float throttle() const { return throttle_; }
    float brake() const { return brake_; }
    float steer() const { return steer_; }

    // 0 is reverse, 1 first gear and so on; the gearbox shifts up by itself.
    int currentGear() const { return gear_; }
    void GearDown();

    float speed() const;         // km/h, whichever way
    float forwardSpeed() const;  // km/h, negative when reversing
    bool grounded() const;

    static CarController* activePlayerVehicle();
    static void SetActivePlayerVehicle(CarController* car);
    static MobileSteering mobileSteering();
    static void SetMobileSteering(MobileSteering mode);

    void FixedUpdate() override;
    void OnDisable() override;

  private:
    void Drive();
    void ShiftGears(float forwardKmh);

    std::unique_ptr<WheelSet> wheels_;
    bool engineRunning_ = false;
    bool canControl_ = false;
    bool handbrake_ = false;
    float throttle_ = 0, brake_ = 0, steer_ = 0;
    int gear_ = 1;
};
