/*
 * Moves the parcel between the rider and a stop, with the rider's havingParcel flag deciding
 * whether a press counts. A pick-up needs empty hands and a delivery needs a full pair. Each
 * hand-over updates the stop's character, the rider, the ray script's emptyhand and the order
 * handler together, since all of them track the same parcel.
 */
#include "delivery/Delivery_Destination.h"

#include "delivery/AIParcelController.h"
#include "delivery/DeliverySystem_Handler.h"
#include "delivery/Player_InteractRayScript.h"
#include "mission/Level_KVR.h"
#include "platform/Log.h"
#include "player/PlayerActivate_KVR.h"
#include "player/TpsController_Custom.h"

namespace {
TpsController_Custom* Rider() {
    auto* player = PlayerActivate_KVR::instance.get();
    if (!player || !player->tpsPlayer) return nullptr;
    return player->tpsPlayer->GetComponent<TpsController_Custom>();
}
}  // namespace

void Delivery_Destination::Pick_DeliverParcel() {
    TpsController_Custom* rider = Rider();
    CB_CHECK_OR_RETURN(rider, "Hand-over without an on-foot rider in the scene");
    auto* handler = DeliverySystem_Handler::instance.get();
    auto* hands = Player_InteractRayScript::instance.get();
    auto hideStop = [this] {
        if (particle) particle->SetActive(false);
        if (trigger) trigger->SetActive(false);
    };

    // Once havingParcel is set, a second press at a pick-up stop does nothing.
    if (pickupPoint && !rider->havingParcel) {
        if (_aiParcelController) _aiParcelController->GiveParcel();
        rider->Hold_Pizza(true);
        rider->havingParcel = true;
        if (hands) hands->emptyhand = false;
        hideStop();
        if (handler) {
            handler->orderPickedUp = true;
            handler->OrderCom = false;
        }
        if (Level_KVR::instance) Level_KVR::instance->NextCheckPoint();
    }
    if (deliveryPoint && rider->havingParcel) {
        if (_aiParcelController) _aiParcelController->TakeParcel();
        rider->Hold_Pizza(false);
        rider->havingParcel = false;
        if (hands) hands->emptyhand = true;
        hideStop();
        if (handler) {
            handler->orderPickedUp = false;
            // Called last, when the rider, the hands and orderPickedUp already show that the
            // parcel is gone.
            handler->CompleteOrder();
        }
    }
}
