/*
 * Jumps to a new target at once, then eases after it in LateUpdate, once the frame's movement is
 * done.
 */
#include "platform/vehicles/BikeCamera.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/vehicles/BikeController.h"

void BikeCamera::SetTarget(BikeController* bike) {
    target_ = bike;
    if (bike) rig.Snap(transform(), Focus());
}

// Falls back to the bike when the rider is unset or inactive, so callers must check for a target
// first.
const Transform& BikeCamera::Focus() const {
    if (GameObject* person = rider_.get(); person && person->activeInHierarchy()) return person->transform();
    return target_->transform();
}

void BikeCamera::LateUpdate() {
    if (target_) rig.Follow(transform(), Focus(), Time::deltaTime());
}
