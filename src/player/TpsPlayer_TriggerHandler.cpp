/*
 * Sorts each trigger the on-foot rider enters by its tag and runs the matching step, using the
 * shared contact helpers for the HUD, checkpoints and mission markers. Vehicle zones are
 * remembered on entry and forgotten on exit or disable. In between, Update switches their buttons
 * whenever the rider picks up or puts down a parcel. Entering a vehicle zone also records which
 * vehicle slot the get-in button will concern.
 */
#include "player/TpsPlayer_TriggerHandler.h"

#include "delivery/DeliverySystem_Handler.h"
#include "delivery/Delivery_Destination.h"
#include "mission/GameManager_KVR.h"
#include "platform/Log.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "player/CarIndex_Holder.h"
#include "player/ContactSteps.h"
#include "player/ParkingTrigger_Script.h"
#include "player/PlayerActivate_KVR.h"
#include "player/StaticClass.h"
#include "player/TpsController_Custom.h"

using namespace ContactSteps;

namespace {
GameObject* PickupButtonObject() {
    // Null when there is no delivery system or it has no pickup button.
    auto* delivery = DeliverySystem_Handler::instance.get();
    return delivery && delivery->pickupButton ? &delivery->pickupButton->gameObject() : nullptr;
}
}  // namespace

void TpsPlayer_TriggerHandler::OnTriggerEnter(Collider& other) {
    const std::string& tag = other.gameObject().tag;
    auto* player = Player();
    if (tag == "ParkingPoint") {
        ParkingPoint(other);
    } else if (tag == "CheckPoint") {
        CollectRing(other);
    } else if (tag == "MainGate") {
        OpenGate(other);
    } else if (tag == "Fail") {
        if (!TakeTheFail()) return;
        if (player) Show(player->tpsplayerUi.get(), false);
        ShowHud(false);
        CalltoFail();
    } else if (tag == "Mission_Trigger") {
        auto* marker = IndexOf(other);
        // A marker without an index is ignored before the voice-over starts.
        if (!marker) return;
        PlayMissionVoiceOver();
        OfferMission(other, *marker);
    } else if (tag == "Getin") {
        auto* slot = IndexOf(other);
        if (!slot) return;
        // Stored before the player check, so the slot is set even when no player object exists.
        StaticClass::currentcar = slot->carindex;
        if (!player) return;
        if (!RiderHoldsParcel()) Show(player->getincarbtn.get(), true);
        // Remembered even while the parcel hides the button, so that Update can offer it once the
        // parcel is stowed.
        vanZone_ = &other.gameObject();
        // The vehicle is taken to be two levels above the zone: the zone's parent is the holder,
        // and the holder's parent becomes currentPlayer. A zone without a parent clears it.
        GameObject* holder = other.gameObject().parent();
        player->currentPlayer = holder ? holder->parent() : nullptr;
    } else if (tag == "GetinBike") {
        auto* slot = IndexOf(other);
        if (!slot) return;
        StaticClass::currentcar = slot->carindex;
        if (player && !RiderHoldsParcel()) Show(player->getinbikebtn.get(), true);
        bikeZone_ = &other.gameObject();
    } else if (tag == "Order_Pickup") {
        OrderPickup(other);
    }
}

void TpsPlayer_TriggerHandler::OnTriggerExit(Collider& other) {
    const std::string& tag = other.gameObject().tag;
    auto* player = Player();
    if (tag == "Getin") {
        if (player) Show(player->getincarbtn.get(), false);
        vanZone_.reset();
    } else if (tag == "GetinBike") {
        if (player) Show(player->getinbikebtn.get(), false);
        bikeZone_.reset();
    } else if (tag == "Order_Pickup") {
        Show(PickupButtonObject(), false);
    }
}

// The parcel stowed in the vehicle or taken out again beside it: the rider has not walked in
// anew, but may ride now, or no longer may.
void TpsPlayer_TriggerHandler::Update() {
    const bool holds = RiderHoldsParcel();
    // Buttons are touched only when the parcel state changes, not every frame.
    if (holds == heldParcel_) return;
    heldParcel_ = holds;
    auto* player = Player();
    if (!player) return;
    // A zone switched off while the rider stood in it must not bring its button back, hence the
    // check that it is still active.
    if (vanZone_ && vanZone_->activeInHierarchy()) Show(player->getincarbtn.get(), !holds);
    if (bikeZone_ && bikeZone_->activeInHierarchy()) Show(player->getinbikebtn.get(), !holds);
}

// Put away while riding, the rider leaves its zones without a word from them; back on foot,
// it walks into them anew.
void TpsPlayer_TriggerHandler::OnDisable() {
    vanZone_.reset();
    bikeZone_.reset();
}

// The controls and HUD are hidden first, and GoOn brings them back for stops that merely lead
// onward. The flags are tested in order and the first one set wins: a stop with both isComplete
// and nextCP completes the mission and never advances.
void TpsPlayer_TriggerHandler::ParkingPoint(Collider& zone) {
    auto* parking = ParkingOf(zone);
    if (!parking) return;
    auto* player = Player();
    if (player) Show(player->tpsplayerUi.get(), false);
    ShowHud(false);
    HideStopMarker(zone);
    if (parking->isComplete) {
        if (GameManager_KVR::instance) StartRoutine(GameManager_KVR::instance->CalltoComplete());
    } else if (parking->parkCar_Getout) {
        // On foot there is no vehicle to leave.
    } else if (parking->nextCP) {
        GoOn();
    } else if (parking->activateGetin) {
        // Advances to the next checkpoint before showing the get-in trigger of this stop.
        GoOn();
        Show(parking->getinTrigger.get(), true);
    } else if (parking->playEndCS) {
        if (player) Show(player->tpsPlayer.get(), false);
        PlayerEndCS();
    }
}

void TpsPlayer_TriggerHandler::GoOn() {
    NextCheckPoint();
    if (auto* player = Player()) Show(player->tpsplayerUi.get(), true);
    ShowHud(true);
}

void TpsPlayer_TriggerHandler::OrderPickup(Collider& zone) {
    auto* destination = zone.gameObject().GetComponentInParent<Delivery_Destination>();
    if (!destination) {
        Log::Error("Zone " + zone.gameObject().name + " is an Order_Pickup without Delivery_Destination");
        return;
    }
    // A pass-through point only advances the checkpoint; no pickup button appears and the current
    // destination is left as it was.
    if (destination->justNextPoint) {
        GoOn();
        return;
    }
    auto* delivery = DeliverySystem_Handler::instance.get();
    if (!delivery) return;
    Show(PickupButtonObject(), true);
    // Tells the delivery system which destination the rider is standing at.
    delivery->_currentDestination = destination;
}

// Reads the parcel flag from the rider's own controller; a missing player, rider or controller
// counts as empty hands.
bool TpsPlayer_TriggerHandler::RiderHoldsParcel() const {
    auto* player = Player();
    if (!player || !player->tpsPlayer) return false;
    auto* rider = player->tpsPlayer->GetComponent<TpsController_Custom>();
    return rider && rider->havingParcel;
}
