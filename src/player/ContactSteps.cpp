/*
 * Carries out single steps of a contact by reaching the managers through their shared instances. A
 * step whose manager, camera or animator is absent does nothing, so handlers call them without
 * checks of their own. ParkingOf and IndexOf differ: they log the absence and return null, which
 * the caller must test. TakeTheFail guards the failure steps and has to come before them.
 */
#include "player/ContactSteps.h"

#include "frontend/Sfx_Manager_KVR.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "mission/Vfx_Manager_KVR.h"
#include "platform/Log.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/vehicles/BikeCamera.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/CarController.h"
#include "player/CarIndex_Holder.h"
#include "player/ParkingTrigger_Script.h"
#include "player/PlayerActivate_KVR.h"
#include "player/StaticClass.h"

namespace ContactSteps {

PlayerActivate_KVR* Player() { return PlayerActivate_KVR::instance.get(); }

void ShowHud(bool show) {
    if (auto* player = Player()) player->OtherUi_Handler(show);
}

// Accepts null, so a parent() or the get() of an unset reference can be passed straight in.
void Show(GameObject* object, bool show) {
    if (object) object->SetActive(show);
}

// Hiding the parent takes the zone below it out of play too, so the slot is not entered again
// while the marker is hidden.
void HideStopMarker(Collider& zone) { Show(zone.gameObject().parent(), false); }

ParkingTrigger_Script* ParkingOf(Collider& zone) {
    auto* parking = zone.GetComponent<ParkingTrigger_Script>();
    if (!parking)
        Log::Error("Zone " + zone.gameObject().name + " is a ParkingPoint without ParkingTrigger_Script");
    return parking;
}

CarIndex_Holder* IndexOf(Collider& zone) {
    auto* index = zone.GetComponent<CarIndex_Holder>();
    if (!index)
        Log::Error("Zone " + zone.gameObject().name + " (" + zone.gameObject().tag +
                   ") has no CarIndex_Holder");
    return index;
}

// Tests and sets gameFailed together, so of two contacts in a row only the first gets true.
// Without a manager the answer is also false, and the caller then skips the whole failure.
// FuelManager reads the same flag to know that the level is over.
bool TakeTheFail() {
    auto* manager = GameManager_KVR::instance.get();
    if (!manager || manager->gameFailed) return false;
    manager->gameFailed = true;
    return true;
}

void CalltoFail() {
    if (GameManager_KVR::instance) GameManager_KVR::instance->CalltoFail();
}

void NextCheckPoint() {
    if (Level_KVR::instance) Level_KVR::instance->NextCheckPoint();
}

void PlayerEndCS() {
    if (Level_KVR::instance) Level_KVR::instance->PlayerEndCS();
}

void PlayerMidCS() {
    if (Level_KVR::instance) Level_KVR::instance->PlayerMidCS();
}

// Only the follow target is dropped; the camera object itself stays as it was.
void ClearVanCameraTarget() {
    auto* player = Player();
    if (!player || !player->playerCam) return;
    if (auto* follow = player->playerCam->GetComponent<CarCamera>()) follow->SetTarget(nullptr);
}

void ClearBikeCameraTarget() {
    auto* player = Player();
    if (!player || !player->bike_Cam) return;
    if (auto* follow = player->bike_Cam->GetComponent<BikeCamera>()) follow->SetTarget(nullptr);
}

void PlayCashSound() {
    if (Sfx_Manager_KVR::instance) Sfx_Manager_KVR::instance->PlayCashSound();
}

void PlayCoinCollectParticle() {
    if (Vfx_Manager_KVR::instance) Vfx_Manager_KVR::instance->PlayCoinCollectParticle();
}

void HideCoin(Collider& zone) { Show(zone.gameObject().parent(), false); }

void CountPickup() {
    if (GameManager_KVR::instance) GameManager_KVR::instance->Pickups();
}

// Enabling the Animator is what sets off the ring's animation. The ring is not hidden here, unlike
// a coin, and the sound plays even when there is no animation.
void CollectRing(Collider& zone) {
    PlayCashSound();
    if (GameObject* ring = zone.gameObject().parent())
        if (auto* animation = ring->GetComponent<Animator>()) animation->SetEnabled(true);
}

void OpenGate(Collider& zone) {
    if (auto* animation = zone.GetComponent<Animator>()) animation->SetEnabled(true);
}

void PlayMissionVoiceOver() {
    if (Sfx_Manager_KVR::instance) Sfx_Manager_KVR::instance->PlayVoiceOver(0);
}

void OfferMission(Collider& zone, const CarIndex_Holder& marker) {
    if (GameManager_KVR::instance) GameManager_KVR::instance->OpenStartMissionPanel();
    ShowHud(false);
    Show(zone.gameObject().parent(), false);
    // Read after the marker's parent is hidden, which works because hiding does not destroy it.
    // The number is also written after the panel is opened, so code run inside
    // OpenStartMissionPanel still sees the previous one.
    StaticClass::mission_no = marker.carindex;
}

}  // namespace ContactSteps
