/*
 * Moves the on-foot rider once per physics step from moveInput: it clamps the input, turns the
 * heading first and then strides along the new forward direction. Hold_Pizza and Hold_Bag each
 * switch a prop together with its rig layer, independently of each other.
 */
#include "player/TpsController_Custom.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RigBuilder.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr int kBoxPoseLayer = 0;
constexpr int kBagPoseLayer = 1;
constexpr float kDeadZone = 0.05f;
}  // namespace

void TpsController_Custom::Awake() { body = GetComponent<Rigidbody>(); }

void TpsController_Custom::Hold_Pizza(bool hold) {
    if (_pizzaProp) _pizzaProp->SetActive(hold);
    if (_rigBuilder) _rigBuilder->SetLayerActive(kBoxPoseLayer, hold);
}

void TpsController_Custom::Hold_Bag(bool hold) {
    if (_bagProp) _bagProp->SetActive(hold);
    if (_rigBuilder) _rigBuilder->SetLayerActive(kBagPoseLayer, hold);
}

void TpsController_Custom::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    const float turn = std::clamp(moveInput.x, -1.0f, 1.0f);
    const float walk = std::clamp(moveInput.y, -1.0f, 1.0f);
    // The rider never tips over: each step keeps only the heading, turned by the controls.
    Vec3 facing = transform().forward();
    facing.y = 0;
    // A heading of 0 faces +z; a forward pointing straight up or down has no ground direction and
    // also gives 0.
    float heading = glm::length(facing) > 1e-4f ? std::atan2(facing.x, facing.z) : 0.0f;
    // Full deflection over a 0.02 s step turns 120 * 0.02 = 2.4 degrees.
    if (std::abs(turn) > kDeadZone) heading += glm::radians(turn * turnSpeed * dt);
    transform().SetRotation(glm::angleAxis(heading, kUp));
    if (body) body->SetAngularVelocity(Vec3(0));
    // Backward input stays negative, so -1 gives -1.5 and the stride reverses.
    const float speed = walk >= 0 ? walk * walkSpeed : walk * backwardSpeed;
    const Vec3 stride = transform().forward() * (std::abs(walk) > kDeadZone ? speed : 0.0f);
    if (body && !body->isKinematic) {
        // Gravity keeps the vertical part; the controls set only the ground speed.
        body->SetVelocity(Vec3(stride.x, body->velocity().y, stride.z));
    } else {
        transform().Translate(stride * dt);
    }
    if (_animator) _animator->SetBool("isWalking", std::abs(walk) > kDeadZone);
}

void TpsController_Custom::OnDisable() {
    // Clears held input so it cannot carry over to the next enable; falling speed is kept.
    moveInput = Vec2(0);
    if (body && !body->isKinematic) body->SetVelocity(Vec3(0, body->velocity().y, 0));
}
