/*
 * Reads the tag of a zone the helicopter enters and runs the matching step: parking, cutscene,
 * pickup, ring, fail or mission offer. A tag outside that list does nothing. Most steps come from
 * ContactSteps, while parking and pickups have their own methods here. Parking can complete the
 * level, put the player back on foot, move on to the next checkpoint or play the ending, depending
 * on the slot's flags.
 */
#include "player/HelicopTrigger_Handler.h"

#include "delivery/CoinAnimationHandler.h"
#include "mission/CheckPoint_OnebyOne.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "mission/Vfx_Manager_KVR.h"
#include "platform/physics/Collider.h"
#include "player/BikeControl_Handler.h"
#include "player/CarIndex_Holder.h"
#include "player/ContactSteps.h"
#include "player/ParkingTrigger_Script.h"
#include "player/PlayerActivate_KVR.h"

using namespace ContactSteps;

namespace {
// The size is cast to int so that an index of -1 is refused rather than compared as a huge
// unsigned number; with five levels, 4 is the last index accepted.
void HideSelectedLevelObjects() {
    auto* script = Level_KVR::instance.get();
    const int index = Level_KVR::seletedLevelIndex;
    if (script && index >= 0 && index < static_cast<int>(script->allLevels.size()))
        Show(script->allLevels[index].levelObj.get(), false);
}
}  // namespace

void HelicopTrigger_Handler::OnTriggerEnter(Collider& other) {
    const std::string& tag = other.gameObject().tag;
    auto* handler = GetComponent<BikeControl_Handler>();
    auto* player = Player();
    if (tag == "ParkingPoint") {
        ParkingPoint(other);
    } else if (tag == "MidCS") {
        StartMidCutScene(other, handler);
    } else if (tag == "Pickups") {
        Pickup(other);
    } else if (tag == "CheckPoint") {
        CollectRing(other);
    } else if (tag == "Fail") {
        // This check must come first: a false result leaves the interface and the camera target as
        // they were, so the ride can go on.
        if (!TakeTheFail()) return;
        if (player) Show(player->bikeplayerUi.get(), false);
        ShowHud(false);
        ClearBikeCameraTarget();
        CalltoFail();
    } else if (tag == "Mission_Trigger") {
        auto* marker = IndexOf(other);
        if (!marker) return;
        PlayMissionVoiceOver();
        if (handler) handler->HardBrake_AutoRelease();
        OfferMission(other, *marker);
    }
}

// A zone without a parking script returns before anything is hidden. After that the first flag set
// wins, so a slot with both isComplete and nextCP completes the level.
void HelicopTrigger_Handler::ParkingPoint(Collider& zone) {
    auto* parking = ParkingOf(zone);
    if (!parking) return;
    auto* player = Player();
    if (player) Show(player->tpsplayerUi.get(), false);
    ShowHud(false);
    HideStopMarker(zone);
    if (parking->isComplete) {
        HideSelectedLevelObjects();
        if (GameManager_KVR::instance) StartRoutine(GameManager_KVR::instance->CalltoComplete());
    } else if (parking->parkCar_Getout) {
        if (auto* handler = GetComponent<BikeControl_Handler>()) handler->HardBrake_AutoRelease();
        if (player) player->StartRoutine(player->ChangeControlBike_Tps());
    } else if (parking->nextCP) {
        NextCheckPoint();
        ShowHud(true);
    } else if (parking->playEndCS) {
        PlayerEndCS();
    }
}

void HelicopTrigger_Handler::Pickup(Collider& zone) {
    PlayCashSound();
    PlayCoinCollectParticle();
    if (Vfx_Manager_KVR::instance) Vfx_Manager_KVR::instance->PlayCP_Particle();
    HideCoin(zone);
    if (_coinAnimatonHandler) _coinAnimatonHandler->Animate();
    CountPickup();
    if (CheckPoint_OnebyOne::instance) CheckPoint_OnebyOne::instance->ActivateNeCP();
}
