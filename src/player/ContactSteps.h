// The steps that the player's contact handlers (van, motorbike, helicopter,
// on foot, rival) share when a tagged zone is entered. Each handler keeps its
// own order of steps; these only say once how a step is done.
#pragma once

#include <string_view>

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

class CarIndex_Holder;
class ParkingTrigger_Script;
class PlayerActivate_KVR;

namespace ContactSteps {

PlayerActivate_KVR* Player();
void ShowHud(bool show);
void Show(GameObject* object, bool show);
// The stop marker (the zone's parent) goes once its slot is reached.
void HideStopMarker(Collider& zone);

// Scene set-up errors get a log line and end the contact.
ParkingTrigger_Script* ParkingOf(Collider& zone);
CarIndex_Holder* IndexOf(Collider& zone);

// True exactly once per level: the contact that fails it.
bool TakeTheFail();
void CalltoFail();
void NextCheckPoint();
void PlayerEndCS();
void PlayerMidCS();
// The zone goes, the vehicle stops where it is (no release) and the cut-scene plays.
template <class VehicleHandler>
void StartMidCutScene(Collider& zone, VehicleHandler* vehicle) {
    zone.gameObject().SetActive(false);
    if (vehicle) vehicle->HardBrake();
    PlayerMidCS();
}

void ClearVanCameraTarget();
void ClearBikeCameraTarget();

void PlayCashSound();
void PlayCoinCollectParticle();
// The coin is the zone's parent.
void HideCoin(Collider& zone);
void CountPickup();
// The ring's collect animation sits on the zone's parent.
void CollectRing(Collider& zone);
// The gate's opening animation sits on the zone itself.
void OpenGate(Collider& zone);

void PlayMissionVoiceOver();
// The mission offer, the marker gone and the mission number taken from it.
void OfferMission(Collider& zone, const CarIndex_Holder& marker);

}  // namespace ContactSteps
