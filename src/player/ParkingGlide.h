// The smooth slide of a vehicle into a parking slot, shared by every vehicle
// handler: the vehicle keeps its own height and ends exactly on the slot's x
// and z with the slot's rotation, after 1 / parkingSpeed seconds.
#pragma once

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

Routine ParkingGlide(Ref<GameObject> vehicle, Ref<GameObject> target, float parkingSpeed);
