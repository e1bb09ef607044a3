/*
 * Sorts the van's contacts by the zone's tag, passing the common ones to the shared ContactSteps
 * and keeping parking slots, coins and props for its own methods. ParkingPoint starts the glide,
 * hides the controls and then lets the zone's flags decide how play goes on. A coin taken here
 * also counts as a pick-up.
 */
#include "player/CarTrigger_Handler.h"

#include "delivery/CoinAnimationHandler.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "mission/DeactivateProp.h"
#include "mission/GameManager_KVR.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/CarController_Handler.h"
#include "player/CarIndex_Holder.h"
#include "player/ContactSteps.h"
#include "player/ParkingTrigger_Script.h"
#include "player/PlayerActivate_KVR.h"

using namespace ContactSteps;

namespace {
constexpr float kPropPush = 200.0f;
}

void CarTrigger_Handler::OnTriggerEnter(Collider& other) {
    const std::string& tag = other.gameObject().tag;
    auto* van = GetComponent<CarController_Handler>();
    auto* player = Player();
    if (tag == "ParkingPoint") {
        ParkingPoint(other);
    } else if (tag == "MidCS") {
        StartMidCutScene(other, van);
    } else if (tag == "Pickups") {
        Pickup(other);
    } else if (tag == "CheckPoint") {
        CollectRing(other);
    } else if (tag == "Prop") {
        KnockProp(other);
    } else if (tag == "MainGate") {
        PlayCashSound();
        OpenGate(other);
    } else if (tag == "Fail") {
        // Only the contact that claims the failure goes on; a later one leaves the van and the
        // panels alone.
        if (!TakeTheFail()) return;
        if (van) van->HardBrake_AutoRelease();
        if (player) Show(player->playerUi.get(), false);
        ShowHud(false);
        ClearVanCameraTarget();
        ClearBikeCameraTarget();
        CalltoFail();
    } else if (tag == "Mission_Trigger") {
        // Without a marker number the contact ends here, before the voice-over and the brake.
        auto* marker = IndexOf(other);
        if (!marker) return;
        PlayMissionVoiceOver();
        if (van) van->HardBrake_AutoRelease();
        OfferMission(other, *marker);
    }
}

void CarTrigger_Handler::ParkingPoint(Collider& zone) {
    auto* parking = ParkingOf(zone);
    if (!parking) return;
    auto* van = GetComponent<CarController_Handler>();
    auto* player = Player();
    if (van) van->StartRoutine(van->ParkBus(parking->dummyBusPos));
    if (player) Show(player->playerUi.get(), false);
    ShowHud(false);
    HideStopMarker(zone);
    // Tested in order, and only the first flag set is acted on. The getting-out and
    // next-checkpoint branches bring the HUD back; the completing and end-scene branches leave it
    // hidden.
    if (parking->isComplete) {
        if (GameManager_KVR::instance) StartRoutine(GameManager_KVR::instance->CalltoComplete());
    } else if (parking->parkCar_Getout) {
        if (van) van->HardBrake_AutoRelease();
        ShowHud(true);
        if (player) player->GetoutCarbtn();
        NextCheckPoint();
    } else if (parking->nextCP) {
        if (van) van->HardBrake_AutoRelease();
        NextCheckPoint();
        if (player) Show(player->playerUi.get(), true);
        ShowHud(true);
    } else if (parking->playEndCS) {
        // This branch hides currentPlayer before starting the end scene, where the two above brake
        // the van instead.
        if (player) Show(player->currentPlayer.get(), false);
        PlayerEndCS();
    }
}

void CarTrigger_Handler::Pickup(Collider& zone) {
    PlayCashSound();
    PlayCoinCollectParticle();
    HideCoin(zone);
    if (_coinAnimatonHandler) _coinAnimatonHandler->StartRoutine(_coinAnimatonHandler->AnimateCoins());
    CountPickup();
}

void CarTrigger_Handler::KnockProp(Collider& zone) {
    if (Sfx_Manager_KVR::instance) Sfx_Manager_KVR::instance->PlayPoleSounds();
    GameObject& prop = zone.gameObject();
    auto* body = prop.GetComponent<Rigidbody>();
    // A prop can stand without a body until it is first struck; one that already has a body or a
    // DeactivateProp keeps it rather than gaining a second.
    if (!body) body = &prop.AddComponent<Rigidbody>();
    if (!prop.GetComponent<DeactivateProp>()) prop.AddComponent<DeactivateProp>();
    // The push follows the van's forward direction, not the line from van to prop, so a prop
    // clipped by the side also flies ahead.
    body->AddForce(transform().forward() * kPropPush, ForceMode::Force);
    // Made solid once struck: as a trigger the box would let the loose prop sink through the
    // ground. It also stops counting as a zone for later contacts.
    if (auto* box = prop.GetComponent<BoxCollider>()) box->isTrigger = false;
}
