/*
 * Turns pedal and steering input into forces on four ray-cast wheels. The setters only store
 * clamped values; each fixed step then makes sure the wheels exist, keeps the body awake while
 * driven, and lets Drive pick a gear and hand steering, engine force and brakes to Bullet. Without
 * a body, or once disabled, the wheels are dropped and a later step builds them again. The active
 * vehicle and the steering mode are shared by all cars.
 */
#include "platform/vehicles/CarController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/WheelSet.h"

namespace {

constexpr float kMetresPerSecondToKmh = 3.6f;
// Below this the van counts as stopped: a held reverse pedal then drives backwards.
constexpr float kStoppedKmh = 2;

Ref<CarController>& ActiveVehicle() {
    static Ref<CarController> active;
    return active;
}

MobileSteering& SteeringMode() {
    static MobileSteering mode = MobileSteering::Buttons;
    return mode;
}

// std::clamp would let NaN through, since every comparison with it is false; 0 means a released
// pedal or straight wheels.
float Clamp(float value, float low, float high) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, low, high);
}

}  // namespace

CarController::CarController() : wheels_(std::make_unique<WheelSet>()) {}

CarController::~CarController() = default;

CarController* CarController::activePlayerVehicle() { return ActiveVehicle().get(); }
void CarController::SetActivePlayerVehicle(CarController* car) { ActiveVehicle() = car; }
MobileSteering CarController::mobileSteering() { return SteeringMode(); }

void CarController::SetMobileSteering(MobileSteering mode) {
    int value = static_cast<int>(mode);
    CB_CHECK_OR_RETURN(value >= 0 && value <= 3, "Unknown steering mode " + std::to_string(value));
    SteeringMode() = mode;
}

// Taking control away leaves the active vehicle and the stored pedal values as they were; Drive
// ignores those values until control returns.
void CarController::SetCanControl(bool on) {
    canControl_ = on;
    if (on) ActiveVehicle() = this;
}

void CarController::SetThrottle(float value) { throttle_ = Clamp(value, -1, 1); }
void CarController::SetBrake(float value) { brake_ = Clamp(value, 0, 1); }
void CarController::SetSteer(float value) { steer_ = Clamp(value, -1, 1); }

void CarController::GearDown() {
    if (gear_ > 1) --gear_;
}

float CarController::speed() const {
    Rigidbody* body = GetComponent<Rigidbody>();
    return body ? glm::length(body->velocity()) * kMetresPerSecondToKmh : 0;
}

float CarController::forwardSpeed() const {
    Rigidbody* body = GetComponent<Rigidbody>();
    return body ? glm::dot(body->velocity(), transform().forward()) * kMetresPerSecondToKmh : 0;
}

bool CarController::grounded() const { return wheels_->anyWheelOnGround(); }

void CarController::OnDisable() { wheels_->Release(); }

void CarController::FixedUpdate() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) {
        wheels_->Release();
        return;
    }
    float halfTrack = trackWidth / 2, halfBase = wheelBase / 2;
    const std::array<WheelPlacement, 4> layout{{
        {Vec3(-halfTrack, wheelMountHeight, halfBase), true},
        {Vec3(halfTrack, wheelMountHeight, halfBase), true},
        {Vec3(-halfTrack, wheelMountHeight, -halfBase), false},
        {Vec3(halfTrack, wheelMountHeight, -halfBase), false},
    }};
    WheelTuning tuning;
    tuning.radius = wheelRadius;
    tuning.suspensionRestLength = suspensionRestLength;
    // Drive uses the vehicle without a null check, so it may run only after Ensure has succeeded.
    if (!wheels_->Ensure(*body, layout, tuning)) return;
    wheels_->StayAwake(*body, canControl_);
    Drive();
}

void CarController::ShiftGears(float forwardKmh) {
    if (gear_ == 0) {
        if (forwardKmh > -kStoppedKmh && throttle_ > 0) gear_ = 1;
        return;
    }
    // Reverse engages only below kStoppedKmh, so a negative throttle at speed brakes first,
    // through the forward-gear rule in Drive.
    if (forwardKmh < kStoppedKmh && throttle_ < 0) {
        gear_ = 0;
        return;
    }
    // Each gear covers an equal band: 110 km/h over 5 gears gives 22. Second comes in above 20.9
    // km/h (22 * 0.95) and drops back to first below 11 (22 * 0.5). The gap keeps the gearbox from
    // flicking between two gears at a steady speed.
    float band = maxSpeed / std::max(gearCount, 1);
    if (gear_ < gearCount && forwardKmh > band * gear_ * 0.95f) ++gear_;
    if (gear_ > 1 && forwardKmh < band * (gear_ - 1) * 0.5f) --gear_;
}

void CarController::Drive() {
    btRaycastVehicle* vehicle = wheels_->vehicle();
    float forwardKmh = forwardSpeed();
    bool driving = canControl_;
    float throttle = driving ? throttle_ : 0;
    float brake = driving ? brake_ : 0;
    // Nobody at the wheel: the van stands on its handbrake instead of rolling on.
    bool handbrake = driving ? handbrake_ : true;
    // Shifts first, because the force and brake choices below depend on this step's gear.
    if (driving) ShiftGears(forwardKmh);

    // Stays 0 when the engine is off, nobody drives or the speed limit is reached. At full
    // throttle first gear gives 7000 N and fourth 3500, as 1 / sqrt(4) is a half.
    float force = 0;
    if (engineRunning_ && driving) {
        if (gear_ == 0 && throttle < 0 && forwardKmh > -maxReverseSpeed) {
            force = engineForce * throttle;
        } else if (gear_ > 0 && throttle > 0 && forwardKmh < maxSpeed) {
            // Higher gears trade pull for speed.
            force = engineForce * throttle * (1.0f / std::sqrt(static_cast<float>(gear_)));
        }
    }
    // The reverse pedal brakes while the van still rolls forwards.
    if (gear_ > 0 && throttle < 0) brake = std::max(brake, -throttle);

    // Steering narrows with speed: 35 degrees at a standstill, 24.5 at 55 km/h and 14 at 110 or
    // more. The floor of 1 avoids dividing by zero.
    float across = std::clamp(std::abs(forwardKmh) / std::max(maxSpeed, 1.0f), 0.0f, 1.0f);
    float steerAngle =
        glm::radians(maxSteerAngle) * steer_ * (driving ? 1.0f : 0.0f) * (1.0f - 0.6f * across);
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        bool front = vehicle->getWheelInfo(i).m_bIsFrontWheel;
        vehicle->setSteeringValue(front ? steerAngle : 0, i);
        // The rear wheels drive, and halving the force relies on the layout having exactly two of
        // them.
        vehicle->applyEngineForce(front ? 0 : force / 2, i);
        // Bullet takes a brake as the most impulse a wheel may take off in one step.
        float wheelBrake = brake * brakeForce / vehicle->getNumWheels();
        // The handbrake grips the rear wheels only: 6000 each by default, on top of the 3000 a
        // full foot brake gives every wheel.
        if (!front && handbrake) wheelBrake += handbrakeForce / 2;
        vehicle->setBrake(wheelBrake * Time::kFixedDeltaTime, i);
    }
}
