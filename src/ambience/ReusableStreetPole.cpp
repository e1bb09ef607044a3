/*
 * Throws the loose pole on Activate, then freezes and hides it through the PutAway routine.
 */
#include "ambience/ReusableStreetPole.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void ReusableStreetPole::Awake() {
    body_ = GetComponent<Rigidbody>();
    collider_ = gameObject().GetComponentInChildren<Collider>(true);
    if (body_) body_->isKinematic = true;
}

void ReusableStreetPole::Activate(const Vec3& force, const Vec3& torque) {
    gameObject().SetActive(true);
    if (body_) {
        // Must come before the impulses, which do not move a kinematic body.
        body_->isKinematic = false;
        body_->SetVelocity(Vec3(0));
        body_->SetAngularVelocity(Vec3(0));
        body_->AddForce(force, ForceMode::Impulse);
        body_->AddTorque(torque, ForceMode::Impulse);
    }
    // A second hit within the 6 seconds restarts the wait instead of being cut short by the old
    // one.
    StopAllRoutines();
    StartRoutine(PutAway());
}

Routine ReusableStreetPole::PutAway() {
    co_await Wait(6);
    if (body_) body_->isKinematic = true;
    if (collider_) collider_->SetEnabled(false);
    // The collider stays off for a frame before the object goes inactive, and is on again for next
    // time.
    co_await NextFrame();
    if (collider_) collider_->SetEnabled(true);
    gameObject().SetActive(false);
}
