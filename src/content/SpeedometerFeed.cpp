/*
 * Each frame it finds the player's current van or bike through the shared player instance and
 * copies its speed to the gauge.
 */
#include "content/SpeedometerFeed.h"

#include "platform/GameObject.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"
#include "player/PlayerActivate_KVR.h"
#include "player/SpeedBasedFill.h"

void SpeedometerFeed::Update() {
    PlayerActivate_KVR* player = PlayerActivate_KVR::instance.get();
    if (!gauge || !player) return;
    // Stays zero when there is no such vehicle or it lacks the expected controller, so no old
    // speed lingers.
    float speed = 0;
    if (reads == Vehicle::Van && player->currentPlayer) {
        if (auto* car = player->currentPlayer->GetComponent<CarController>()) speed = car->speed();
    } else if (reads == Vehicle::Bike && player->CurrentbikePlayer) {
        if (auto* bike = player->CurrentbikePlayer->GetComponent<BikeController>()) speed = bike->speed();
    }
    gauge->speed = speed;
}
