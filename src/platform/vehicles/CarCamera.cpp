/*
 * Jumps behind a new car, then follows it each frame; the target is read once, so check and use
 * agree.
 */
#include "platform/vehicles/CarCamera.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/vehicles/CarController.h"

void CarCamera::SetTarget(CarController* car) {
    target_ = car;
    if (car) rig.Snap(transform(), car->transform());
}

void CarCamera::LateUpdate() {
    if (CarController* car = target_.get()) rig.Follow(transform(), car->transform(), Time::deltaTime());
}
