/*
 * Fails the level when this object enters a zone tagged ParkingPoint.
 */
#include "player/BikeOpponent.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "player/ContactSteps.h"

void BikeOpponent::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag == "ParkingPoint") ContactSteps::CalltoFail();
}
