#include "platform/vehicles/BikeController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/WheelSet.h"

namespace {

constexpr float kMetresPerSecondToKmh = 3.6f;
constexpr float kStoppedKmh = 2;
// How high a reset lifts the bike, so its wheels come down on the road rather than inside it.
constexpr float kResetLift = 0.3f;
// Past this nose-up pitch the rider eases off: the short bike would otherwise stand on its back wheel.
constexpr float kWheelieStartDegrees = 4;
constexpr float kWheelieCutDegrees = 12;
// The share of the brakes the engine gives with the throttle shut.
constexpr float kEngineBraking = 0.2f;
// Below this pace the rider's feet turn the bike, up to kPaddleTurnDegrees a second.
constexpr float kPaddleKmh = 4;
constexpr float kPaddleTurnDegrees = 50;

float Clamp(float value, float low, float high) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, low, high);
}

}  // namespace

BikeController::BikeController() : wheels_(std::make_unique<WheelSet>()) {}

BikeController::~BikeController() = default;

void BikeController::SetThrottle(float value) { throttle_ = Clamp(value, -1, 1); }
void BikeController::SetBrake(float value) { brake_ = Clamp(value, 0, 1); }
void BikeController::SetSteer(float value) { steer_ = Clamp(value, -1, 1); }

float BikeController::speed() const {
    Rigidbody* body = GetComponent<Rigidbody>();
    return body ? glm::length(body->velocity()) * kMetresPerSecondToKmh : 0;
}

float BikeController::forwardSpeed() const {
    Rigidbody* body = GetComponent<Rigidbody>();
    return body ? glm::dot(body->velocity(), transform().forward()) * kMetresPerSecondToKmh : 0;
}

float BikeController::rollDegrees() const {
    // Both of the bike's own axes across it: a bike on its back reads 180, not 0.
    return glm::degrees(std::atan2(glm::dot(transform().right(), kUp), glm::dot(transform().up(), kUp)));
}

float BikeController::pitchDegrees() const {
    return glm::degrees(std::asin(std::clamp(glm::dot(transform().forward(), kUp), -1.0f, 1.0f)));
}

void BikeController::ResetBike() {
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->SetVelocity(Vec3(0));
        body->SetAngularVelocity(Vec3(0));
    }
    Vec3 heading = transform().forward();
    heading.y = 0;
    float yaw = glm::length(heading) > 1e-4f ? std::atan2(heading.x, heading.z) : 0;
    transform().SetPositionAndRotation(transform().position() + Vec3(0, kResetLift, 0),
                                       glm::angleAxis(yaw, kUp));
}

void BikeController::OnDisable() { wheels_->Release(); }

void BikeController::FixedUpdate() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) {
        wheels_->Release();
        return;
    }
    const std::array<WheelPlacement, 2> layout{{
        {Vec3(0, wheelMountHeight, wheelBase / 2), true},
        {Vec3(0, wheelMountHeight, -wheelBase / 2), false},
    }};
    WheelTuning tuning;
    tuning.radius = wheelRadius;
    tuning.suspensionRestLength = suspensionRestLength;
    tuning.rollInfluence = 0;
    if (!wheels_->Ensure(*body, layout, tuning)) return;
    wheels_->StayAwake(*body, canControl_);

    btRaycastVehicle* vehicle = wheels_->vehicle();
    float forwardKmh = forwardSpeed();
    float throttle = canControl_ ? throttle_ : 0;
    // Nobody riding: it stands on its brakes rather than rolling off. Ridden with the throttle
    // shut, the engine holds it back, as a rider letting go of the grip expects; the wheels
    // alone would roll it on for a block.
    float brake = !canControl_ ? 1 : throttle == 0 ? std::max(brake_, kEngineBraking) : brake_;
    float force = 0;
    if (throttle > 0 && forwardKmh < maxSpeed) {
        const float rearing = std::clamp((pitchDegrees() - kWheelieStartDegrees) /
                                             (kWheelieCutDegrees - kWheelieStartDegrees),
                                         0.0f, 1.0f);
        force = engineForce * throttle * (1 - rearing);
    }
    if (throttle < 0) {
        if (forwardKmh > kStoppedKmh)
            brake = std::max(brake, -throttle);
        else if (forwardKmh > -maxReverseSpeed)
            force = engineForce * throttle * 0.3f;
    }
    float calm = 1.0f - 0.6f * std::clamp(std::abs(forwardKmh) / std::max(maxSpeed, 1.0f), 0.0f, 1.0f);
    float steerAngle = canControl_ ? glm::radians(maxSteerAngle) * steer_ * calm : 0;
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        bool front = vehicle->getWheelInfo(i).m_bIsFrontWheel;
        vehicle->setSteeringValue(front ? steerAngle : 0, i);
        vehicle->applyEngineForce(front ? 0 : force, i);
        vehicle->setBrake(brake * brakeForce / 2 * Time::kFixedDeltaTime, i);
    }
    if (!body->isKinematic) {
        HoldUpright();
        Paddle(throttle, forwardKmh);
    }
}

// Wheels only turn a bike that rolls: nose to a wall, a car or a kerb it would
// stand there under full throttle and lock, and only get away backwards. With
// the throttle open (or in reverse) at a walking pace, the rider's feet swing
// it round instead, handing over to the wheels as it picks up speed.
void BikeController::Paddle(float throttle, float forwardKmh) {
    if (!canControl_ || throttle == 0 || steer_ == 0 || std::abs(forwardKmh) >= kPaddleKmh) return;
    Rigidbody* body = GetComponent<Rigidbody>();
    const Vec3 spin = body->angularVelocity();
    const float wheels = glm::dot(spin, kUp);
    const float feet = glm::radians(kPaddleTurnDegrees) * steer_ * (throttle > 0 ? 1.0f : -1.0f);
    const float share = std::abs(forwardKmh) / kPaddleKmh;
    body->SetAngularVelocity(spin + kUp * (feet * (1 - share) + wheels * share - wheels));
}

// Two wheels in a line give no hold sideways: a spring about the forward axis
// does what the rider's balance would (or, parked, the stand's), and a damper
// on the pitch does what the rider's weight does over bumps and kerbs. A
// parked bike the game lets go of (a hard brake released after its rider got
// off) would otherwise lie down, and a bag on its side takes no parcel.
void BikeController::HoldUpright() {
    Rigidbody* body = GetComponent<Rigidbody>();
    const Vec3 forward = transform().forward(), right = transform().right();
    const float roll = glm::radians(rollDegrees());
    const float rollRate = glm::dot(body->angularVelocity(), forward);
    const float pitchRate = glm::dot(body->angularVelocity(), right);
    body->AddTorque(forward * (-uprightStrength * roll - uprightDamping * rollRate) -
                        right * (pitchDamping * pitchRate),
                    ForceMode::Acceleration);
}
