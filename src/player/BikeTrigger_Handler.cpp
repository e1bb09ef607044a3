/*
 * Sorts a contact by the zone's tag and carries it out with the shared ContactSteps, adding what
 * is the bike's own: its brakes, its panel and its camera. A parking slot goes on to ParkingPoint,
 * where the flags on the zone's ParkingTrigger_Script choose what follows the glide. A tag not
 * named here does nothing.
 */
#include "player/BikeTrigger_Handler.h"

#include "delivery/CoinAnimationHandler.h"
#include "mission/GameManager_KVR.h"
#include "platform/physics/Collider.h"
#include "player/BikeControl_Handler.h"
#include "player/CarIndex_Holder.h"
#include "player/ContactSteps.h"
#include "player/ParkingTrigger_Script.h"
#include "player/PlayerActivate_KVR.h"

using namespace ContactSteps;

void BikeTrigger_Handler::OnTriggerEnter(Collider& other) {
    const std::string& tag = other.gameObject().tag;
    auto* bike = GetComponent<BikeControl_Handler>();
    auto* player = Player();
    if (tag == "ParkingPoint") {
        ParkingPoint(other);
    } else if (tag == "MidCS") {
        StartMidCutScene(other, bike);
    } else if (tag == "Pickups") {
        // Coins on the motorbike are for show: the pick-up count stays.
        PlayCashSound();
        PlayCoinCollectParticle();
        HideCoin(other);
        if (_coinAnimatonHandler) _coinAnimatonHandler->Animate();
    } else if (tag == "CheckPoint") {
        CollectRing(other);
    } else if (tag == "MainGate") {
        OpenGate(other);
    } else if (tag == "Fail") {
        // Claimed before any other step, so a Fail zone touched after the level is already lost
        // does not brake the bike or report the failure again.
        if (!TakeTheFail()) return;
        if (bike) bike->HardBrake_AutoRelease();
        if (player) Show(player->bikeplayerUi.get(), false);
        ShowHud(false);
        ClearBikeCameraTarget();
        CalltoFail();
    } else if (tag == "Mission_Trigger") {
        // Looked up first: a marker without its number leaves the bike moving and opens no offer.
        auto* marker = IndexOf(other);
        if (!marker) return;
        PlayMissionVoiceOver();
        if (bike) {
            bike->HardBrake_AutoRelease();
            Show(bike->bikeallSounds.get(), false);
        }
        OfferMission(other, *marker);
    } else if (tag == "CarChase") {
        NextCheckPoint();
        if (player) {
            player->ActivatePlayerBike();
            Show(player->bikeplayerUi.get(), false);
            Show(player->tpsplayerUi.get(), true);
        }
    }
}

void BikeTrigger_Handler::ParkingPoint(Collider& zone) {
    auto* parking = ParkingOf(zone);
    if (!parking) return;
    auto* bike = GetComponent<BikeControl_Handler>();
    auto* player = Player();
    // The steps below do not wait for the glide to end.
    if (bike) bike->StartRoutine(bike->ParkBus(parking->dummyBusPos));
    ShowHud(false);
    HideStopMarker(zone);
    // The first flag set wins: a zone with both isComplete and nextCP takes the completing branch
    // and skips NextCheckPoint. With none set, the HUD hidden above is not brought back here.
    if (parking->isComplete) {
        if (GameManager_KVR::instance) StartRoutine(GameManager_KVR::instance->CalltoComplete());
    } else if (parking->parkCar_Getout) {
        if (bike) bike->HardBrake_AutoRelease();
        ShowHud(true);
        if (player) player->StartRoutine(player->ChangeControlBike_Tps());
        NextCheckPoint();
    } else if (parking->nextCP) {
        if (bike) bike->HardBrake_AutoRelease();
        NextCheckPoint();
        if (player) Show(player->bikeplayerUi.get(), true);
        ShowHud(true);
    }
}
