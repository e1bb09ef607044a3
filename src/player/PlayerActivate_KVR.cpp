/*
 * Places the player and the vehicles for a level, then moves control between walking, van and
 * motorbike. Each switch is a routine in two halves: the first raises an overlay and swaps
 * cameras, drivers, markers and the minimap source behind it, and after a two-second wait the
 * second lowers the overlay and finishes the new form. currentPlayer and CurrentbikePlayer carry
 * the vehicle in use across that wait and serve the pedal, siren and engine buttons as well.
 * StaticClass::currentcar chooses the slot to board, so it has to be set before a switch into a
 * vehicle starts.
 */
#include "player/PlayerActivate_KVR.h"

#include <array>

#include "delivery/DeliverySystem_Handler.h"
#include "delivery/MinimmapRoute_Handler.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "mission/Vfx_Manager_KVR.h"
#include "platform/Log.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/minimap/MinimapDisplay.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/BikeCamera.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/CarController.h"
#include "player/BikeControl_Handler.h"
#include "player/CameraShake.h"
#include "player/CarController_Handler.h"
#include "player/FuelManager.h"
#include "player/HelicopterFlight.h"
#include "player/StaticClass.h"

namespace {

constexpr float kSwitchSeconds = 2.0f;
constexpr float kPedalDownDrag = 0.01f;
constexpr float kPedalUpDrag = 1.0f;
// In this mission the placement methods leave the get-in triggers as they are instead of switching
// them on; vehicles are still placed and activated.
constexpr int kMissionWithoutGetin = 3;

// Scene references may be left unassigned, so the switches below can list their objects without
// testing each one.
void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Gives null both for an index outside the list and for an empty slot, so callers need a single
// test. The size is cast to int to keep the comparison signed.
GameObject* SlotAt(const std::vector<Ref<GameObject>>& slots, int index) {
    if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
    return slots[index].get();
}

// Copies position and rotation together; without a point the object stays where it stands.
void PlaceAt(GameObject& object, const GameObject* point) {
    if (!point) return;
    object.transform().SetPositionAndRotation(point->transform().position(), point->transform().rotation());
}

void Overlay(bool show, const char* text) {
    if (Vfx_Manager_KVR::instance) Vfx_Manager_KVR::instance->OpenChangeControlLoading(show, text);
}

DeliverySystem_Handler* Delivery() { return DeliverySystem_Handler::instance.get(); }

void SetDeliveryUi(bool show) {
    if (auto* delivery = Delivery()) SetActive(delivery->deliverySystemUI, show);
}

void SetRiding(bool riding) {
    if (auto* delivery = Delivery()) delivery->isRidingBike = riding;
}

bool OrderAccepted() { return Delivery() && Delivery()->orderAccepted; }

// The flag and the bar are changed together, so the bar is on display just while the tank is told
// that the player is in a vehicle.
void SetFuelBar(bool inVehicle) {
    auto* fuel = FuelManager::instance.get();
    if (!fuel) return;
    fuel->playerInVehicle = inVehicle;
    SetActive(fuel->fuelBarobj, inVehicle);
}

void SetMarker(GameObject& vehicle, bool on) {
    if (auto* marker = vehicle.GetComponentInChildren<MinimapMarker>(true)) marker->SetEnabled(on);
}

void StopVan(GameObject& van) {
    if (auto* car = van.GetComponent<CarController>()) {
        car->StopEngine();
        car->SetCanControl(false);
    }
}

// A motorbike slot holds a motorbike or the helicopter; either answers to the
// player's control the same way.
void SetBikeControl(GameObject& bike, bool on) {
    if (auto* controller = bike.GetComponent<BikeController>()) controller->SetCanControl(on);
    if (auto* flight = bike.GetComponent<HelicopterFlight>()) flight->canControl = on;
}

void PlayVehicleSound(GameObject& vehicle) {
    if (auto* source = vehicle.GetComponent<AudioSource>()) source->Play();
}

void ShakeUnder(const Ref<GameObject>& camera) {
    if (!camera) return;
    if (auto* shake = camera->GetComponentInChildren<CameraShake>(true)) shake->Shake_N();
}

}  // namespace

// The first component to wake keeps the instance; a later one does not replace it while it is set.
void PlayerActivate_KVR::Awake() {
    if (!instance) instance = this;
}

void PlayerActivate_KVR::Start() { StaticClass::selectedCar = selectedPlayerindex; }

// The radar and the traffic follow the same camera, so both are moved here in one call. With no
// camera both keep their previous source.
void PlayerActivate_KVR::PointMinimapAndTrafficAt(const Ref<GameObject>& camera) {
    if (!camera) return;
    if (minimapRadar)
        if (auto* display = minimapRadar->GetComponent<MinimapDisplay>())
            display->SetSourceCamera(MinimapCameraUnder(*camera));
    if (_trafficHolder) _trafficHolder->SetPlayerReference(&camera->transform());
}

// A camera without the named child gives a warning and null, which the callers pass on to the
// minimap display as its source.
GameObject* PlayerActivate_KVR::MinimapCameraUnder(GameObject& camera) {
    if (auto* found = camera.Find(kMinimapCameraName)) return found;
    Log::Warning("No " + std::string(kMinimapCameraName) + " under camera " + camera.name);
    return nullptr;
}

void PlayerActivate_KVR::SetRouteStart(GameObject* start) {
    if (minimapRouteHandler) minimapRouteHandler->SetStartingPoint(start);
}

// The player is placed before being activated, so it does not appear at its old position first.
// The route then starts from the walker, and both get-in buttons stay hidden.
void PlayerActivate_KVR::ActivateTpsPlayer() {
    CB_CHECK_OR_RETURN(tpsPlayer, "ActivateTpsPlayer: no on-foot player");
    PlaceAt(*tpsPlayer, tpsSPos.get());
    tpsPlayer->SetActive(true);
    if (tpsCam && minimapRadar)
        if (auto* display = minimapRadar->GetComponent<MinimapDisplay>())
            display->SetSourceCamera(MinimapCameraUnder(*tpsCam));
    SetRouteStart(tpsPlayer.get());
    OtherUi_Handler(true);
    SetActive(getincarbtn, false);
    SetActive(getinbikebtn, false);
}

// Vans and spawn positions are paired by slot number, and an empty slot is skipped without
// shifting the rest. With three vans and two positions, the third is still stopped and activated,
// but stays where it stands.
void PlayerActivate_KVR::ActivatePlayerBus() {
    for (size_t i = 0; i < allPlayers.size(); ++i) {
        GameObject* van = allPlayers[i].get();
        if (!van) continue;
        // Stopping comes before the move and activation, so a van that was running does not drive
        // off from its new place.
        StopVan(*van);
        if (i < spawnPositions.size())
            PlaceAt(*van, spawnPositions[i].get());
        else
            Log::Warning("Van slot " + std::to_string(i) + " has no spawn position; left where it stands");
        van->SetActive(true);
        SetMarker(*van, false);
        if (auto* handler = van->GetComponent<CarController_Handler>()) {
            if (StaticClass::mission_no != kMissionWithoutGetin) SetActive(handler->triggerGetin, true);
            SetActive(handler->driver, false);
        }
    }
}

// Follows the same slot pairing as the vans. Control is taken away first, which for a helicopter
// also means that its own flight step hands it back to gravity.
void PlayerActivate_KVR::ActivatePlayerBike() {
    for (size_t i = 0; i < allBikes.size(); ++i) {
        GameObject* bike = allBikes[i].get();
        if (!bike) continue;
        SetBikeControl(*bike, false);
        if (i < bikespawnPositions.size())
            PlaceAt(*bike, bikespawnPositions[i].get());
        else
            Log::Warning("Motorbike slot " + std::to_string(i) +
                         " has no spawn position; left where it stands");
        bike->SetActive(true);
        SetMarker(*bike, false);
        if (auto* handler = bike->GetComponent<BikeControl_Handler>()) {
            if (StaticClass::mission_no != kMissionWithoutGetin) SetActive(handler->triggerGetin, true);
            SetActive(handler->driver, false);
        }
    }
}

// Both vehicle references are cleared first, so at most one is set afterwards and nothing is left
// over from an earlier choice. An index outside the garage falls back to 0, and the field is
// corrected along with the local copy.
void PlayerActivate_KVR::ActivateSpecificPlayer() {
    currentPlayer.reset();
    CurrentbikePlayer.reset();
    int index = selectedPlayerindex;
    if (index < 0 || index >= kGarageVehicles) {
        // Nothing would stand at the start: the level could not be played.
        Log::Warning("The garage's vehicle " + std::to_string(index) + " is not one a level can place; the first one is");
        index = selectedPlayerindex = 0;
    }
    // Indexes 0 to 2 pick the motorbike slot of the same number, so 2 takes allBikes[2]; a higher
    // accepted index takes the first van slot.
    if (index <= 2) {
        if (GameObject* bike = SlotAt(allBikes, index)) {
            PlaceAt(*bike, specificBike_SP.get());
            bike->SetActive(true);
            CurrentbikePlayer = bike;
        }
    } else {
        if (GameObject* van = SlotAt(allPlayers, 0)) {
            PlaceAt(*van, specificCar_SP.get());
            van->SetActive(true);
            currentPlayer = van;
        }
    }
    StaticClass::currentcar = index;
}

void PlayerActivate_KVR::GetinCarbtn() { StartRoutine(ChangeControlTps_Car()); }
void PlayerActivate_KVR::GetoutCarbtn() { StartRoutine(ChangeControlCar_Tps()); }
void PlayerActivate_KVR::GetinBike() { StartRoutine(ChangeControl_Tps_Bike()); }
void PlayerActivate_KVR::GetoutBikebtn() { StartRoutine(ChangeControlBike_Tps()); }

void PlayerActivate_KVR::OtherUi_Handler(bool show) {
    for (auto& object : OtherUi) SetActive(object, show);
}

// The slot is checked before the overlay goes up, because returning early afterwards would leave
// the screen covered. The van becomes currentPlayer before the wait, so the second half and the
// vehicle buttons can find it.
Routine PlayerActivate_KVR::ChangeControlTps_Car() {
    static constexpr const char* kText = "Getting in Van";
    GameObject* van = SlotAt(allPlayers, StaticClass::currentcar);
    if (!van) {
        Log::Error("Getting in van: no van in slot " + std::to_string(StaticClass::currentcar));
        co_return;
    }
    Overlay(true, kText);
    currentPlayer = van;
    auto* handler = van->GetComponent<CarController_Handler>();
    PlayVehicleSound(*van);

    SetActive(tpsCam, false);
    SetActive(tpsPlayer, false);
    SetActive(tpsplayerUi, false);
    SetActive(playerCam, true);
    if (playerCam)
        if (auto* follow = playerCam->GetComponent<CarCamera>())
            follow->SetTarget(van->GetComponent<CarController>());

    if (handler) {
        SetActive(handler->triggerGetin, false);
        SetActive(handler->driver, true);
    }
    // The radar, marker and route are turned to the van while the overlay is still up, so the map
    // already matches the new view when it lifts.
    PointMinimapAndTrafficAt(playerCam);
    SetMarker(*van, true);
    SetRouteStart(van);
    SetFuelBar(true);
    SetDeliveryUi(false);

    co_await Wait(kSwitchSeconds);

    Overlay(false, kText);
    ShakeUnder(playerCam);
    if (GameManager_KVR::instance) GameManager_KVR::instance->EngineStartbtn();
    SetRiding(true);
    SetDeliveryUi(true);

    bool parcelStowed = false;
    bool vehicleInUse = false;
    // The reference is read again because the van may have gone during the wait; the motorbike is
    // asked only when there is no van.
    if (currentPlayer) {
        vehicleInUse = true;
        if (auto* vanHandler = currentPlayer->GetComponent<CarController_Handler>())
            parcelStowed = vanHandler->havingParcel;
    } else if (CurrentbikePlayer) {
        vehicleInUse = true;
        if (auto* bikeHandler = CurrentbikePlayer->GetComponent<BikeControl_Handler>())
            parcelStowed = bikeHandler->havingParcel;
    }
    if (vehicleInUse) {
        if (parcelStowed && !dropedOnce && Level_KVR::instance)
            StartRoutine(Level_KVR::instance->CS_DropFoodLevel());
        dropedOnce = true;
    }

    // This comes last because BecomeRider compares the new form with the old _playerType and then
    // overwrites it.
    BecomeRider(PlayerType::Car);
}

// Works on currentPlayer rather than on a slot, so it leaves the van actually boarded. Engine and
// control go off before the walker appears beside it.
Routine PlayerActivate_KVR::ChangeControlCar_Tps() {
    static constexpr const char* kText = "Getting Out Van";
    GameObject* van = currentPlayer.get();
    if (!van) {
        Log::Error("Getting out of van: no van in use");
        co_return;
    }
    Overlay(true, kText);
    auto* handler = van->GetComponent<CarController_Handler>();
    StopVan(*van);
    PointMinimapAndTrafficAt(tpsCam);
    SetMarker(*van, false);
    PlayVehicleSound(*van);
    if (handler) SetActive(handler->driver, false);
    if (tpsPlayer) {
        // The walker is moved to the van's exit point while still inactive. Without a handler
        // there is no such point, and the walker appears where it was last left.
        if (handler) PlaceAt(*tpsPlayer, handler->tpsPos_Car.get());
        tpsPlayer->SetActive(true);
    }
    SetFuelBar(false);
    SetActive(playerUi, false);
    SetActive(playerCam, false);
    SetActive(tpsCam, true);
    if (handler) SetActive(handler->triggerGetin, true);
    SetDeliveryUi(false);

    co_await Wait(kSwitchSeconds);

    SetActive(tpsplayerUi, true);
    SetDeliveryUi(false);
    Overlay(false, kText);
    SetActive(getincarbtn, false);
    SetRiding(false);
    // The delivery panel was hidden for the switch and returns only when a mission has started.
    if (StaticClass::missionStarted) SetDeliveryUi(true);
    _playerType = PlayerType::Tps;
    SetActive(getincarbtn, true);
}

// The first half shows the rider and the new view, but the machine gets its control only after the
// wait. A missing slot returns before any interface changes.
Routine PlayerActivate_KVR::ChangeControl_Tps_Bike() {
    static constexpr const char* kText = "Getting On Bike";
    GameObject* bike = SlotAt(allBikes, StaticClass::currentcar);
    if (!bike) {
        Log::Error("Getting on motorbike: no motorbike in slot " + std::to_string(StaticClass::currentcar));
        co_return;
    }
    SetDeliveryUi(StaticClass::missionStarted);
    Overlay(true, kText);
    CurrentbikePlayer = bike;
    auto* handler = bike->GetComponent<BikeControl_Handler>();

    SetActive(tpsPlayer, false);
    SetActive(tpsCam, false);
    SetActive(tpsplayerUi, false);
    SetActive(bike_Cam, true);
    if (handler) SetActive(handler->driver, true);
    PointMinimapAndTrafficAt(bike_Cam);
    SetMarker(*bike, true);
    SetFuelBar(true);
    SetRouteStart(bike);
    if (handler) {
        SetActive(handler->triggerGetin, false);
        SetActive(handler->bikeallSounds, true);
    }
    SetActive(bikeplayerUi, true);
    SetDeliveryUi(false);

    co_await Wait(kSwitchSeconds);

    Overlay(false, kText);
    ShakeUnder(bike_Cam);
    // The camera gets its target after the wait, once the overlay has been told to close, and only
    // if both the camera and the motorbike still exist.
    if (bike_Cam && CurrentbikePlayer)
        if (auto* follow = bike_Cam->GetComponent<BikeCamera>()) {
            follow->SetTarget(CurrentbikePlayer->GetComponent<BikeController>());
            follow->SetRider(handler ? handler->driver.get() : nullptr);
        }
    if (CurrentbikePlayer) {
        if (auto* bikeHandler = CurrentbikePlayer->GetComponent<BikeControl_Handler>())
            bikeHandler->StartRoutine(bikeHandler->BikeEngineStart());
        // It stays parked while the rider climbs on: a two-wheeler let loose
        // before anyone holds it up falls over, and then no key can ride it.
        if (auto* body = CurrentbikePlayer->GetComponent<Rigidbody>()) body->isKinematic = false;
        // Both this and the released body are needed: HelicopterFlight treats a kinematic body as
        // not flying even when control is on.
        SetBikeControl(*CurrentbikePlayer, true);
    }
    SetRiding(true);
    SetDeliveryUi(true);
    BecomeRider(PlayerType::Bike);
}

// The form must differ from the current one, so repeating a call with the same form shows nothing.
// Getting off sets Tps, which makes the next ride count as a change again.
void PlayerActivate_KVR::BecomeRider(PlayerType form) {
    // An accepted order shows the food pick-up once per level, on the first ride after it.
    if (_playerType != form && OrderAccepted() && !pickedOnce && Level_KVR::instance)
        Level_KVR::instance->Callto_CS_PicupFoodLevel();
    _playerType = form;
}

// Mirrors getting on: control is withdrawn and the body is frozen in the first half, before the
// wait.
Routine PlayerActivate_KVR::ChangeControlBike_Tps() {
    static constexpr const char* kText = "Getting off Bike";
    GameObject* bike = CurrentbikePlayer.get();
    if (!bike) {
        Log::Error("Getting off motorbike: no motorbike in use");
        co_return;
    }
    Overlay(true, kText);
    auto* handler = bike->GetComponent<BikeControl_Handler>();
    SetBikeControl(*bike, false);
    SetFuelBar(false);
    // A kinematic body ignores gravity and pushes, so the machine stays upright without a rider
    // until the next boarding releases it.
    if (auto* body = bike->GetComponent<Rigidbody>()) body->isKinematic = true;
    PointMinimapAndTrafficAt(tpsCam);
    SetMarker(*bike, false);
    if (handler) SetActive(handler->driver, false);
    if (tpsPlayer) {
        if (handler) PlaceAt(*tpsPlayer, handler->tpsPos_Car.get());
        tpsPlayer->SetActive(true);
    }
    SetActive(bikeplayerUi, false);
    SetActive(bike_Cam, false);
    SetActive(tpsCam, true);
    if (handler) SetActive(handler->triggerGetin, true);
    SetDeliveryUi(false);

    co_await Wait(kSwitchSeconds);

    Overlay(false, kText);
    SetActive(tpsplayerUi, true);
    // The sound objects run on through the overlay and are switched off here, with the motorbike
    // looked up again in case it went during the wait.
    if (CurrentbikePlayer)
        if (auto* bikeHandler = CurrentbikePlayer->GetComponent<BikeControl_Handler>())
            SetActive(bikeHandler->bikeallSounds, false);
    SetActive(getinbikebtn, false);
    SetRiding(false);
    if (StaticClass::missionStarted) SetDeliveryUi(true);
    _playerType = PlayerType::Tps;
    SetActive(getinbikebtn, true);
}

// Each press flips the belt. The animator and the chime run while it is unfastened, and fastening
// it stops both; the text names the state just entered. Without a sound manager the rest still
// works.
void PlayerActivate_KVR::Seatbeltbtn() {
    if (Sfx_Manager_KVR::instance) Sfx_Manager_KVR::instance->PlaybtnClick();
    SetActive(seatbeltnoti, true);
    AudioSource* chime = Sfx_Manager_KVR::instance ? Sfx_Manager_KVR::instance->seatbelt.get() : nullptr;
    if (seatbelton) {
        if (seat_statement) seat_statement->text = "Seatbelt Unfastened";
        seatbelton = false;
        if (seatbeltanim) seatbeltanim->SetEnabled(true);
        if (chime) chime->Play();
    } else {
        if (seat_statement) seat_statement->text = "Seatbelt fastened";
        seatbelton = true;
        if (seatbeltanim) seatbeltanim->SetEnabled(false);
        if (chime) chime->Stop();
    }
}

// The argument is unused: each call flips the stored state, and the siren object is then set to
// match it.
void PlayerActivate_KVR::ActivateSiren(bool) {
    siren = !siren;
    if (!currentPlayer) return;
    if (auto* handler = currentPlayer->GetComponent<CarController_Handler>())
        SetActive(handler->sirenobj, siren);
}

void PlayerActivate_KVR::ChangeControllerbtn(int index) {
    static constexpr std::array<MobileSteering, 4> kModes = {MobileSteering::Wheel, MobileSteering::Buttons,
                                                             MobileSteering::Tilt, MobileSteering::Joystick};
    // As an unsigned number -1 becomes a huge value, so this one test refuses negative indexes as
    // well as 4 and above. Index 2 selects Tilt.
    if (static_cast<unsigned>(index) >= kModes.size()) return;
    CarController::SetMobileSteering(kModes[index]);
}

// Low drag lets the van roll freely while the pedal is held; RacePointerUP raises it from 0.01 to
// 1, so the van slows when the pedal is let go.
void PlayerActivate_KVR::RacePointerDown() {
    if (!currentPlayer) return;
    if (auto* body = currentPlayer->GetComponent<Rigidbody>()) body->drag = kPedalDownDrag;
}

void PlayerActivate_KVR::RacePointerUP() {
    if (!currentPlayer) return;
    if (auto* body = currentPlayer->GetComponent<Rigidbody>()) body->drag = kPedalUpDrag;
}

void PlayerActivate_KVR::EngineStart() {
    if (!currentPlayer) return;
    if (auto* car = currentPlayer->GetComponent<CarController>()) car->StartEngine();
}

void PlayerActivate_KVR::ActviateLeftIndi() {
    CarController* car = CarController::activePlayerVehicle();
    if (car && car->indicatorMode != IndicatorMode::Left) car->indicatorMode = IndicatorMode::Left;
}

void PlayerActivate_KVR::ActviateRightIndi() {
    CarController* car = CarController::activePlayerVehicle();
    if (car && car->indicatorMode != IndicatorMode::Right) car->indicatorMode = IndicatorMode::Right;
}

// Sets the shared mode to Off whichever side is blinking, just as DisableRghtIndi does.
void PlayerActivate_KVR::DisableLeftIndi() {
    if (CarController* car = CarController::activePlayerVehicle()) car->indicatorMode = IndicatorMode::Off;
}

void PlayerActivate_KVR::DisableRghtIndi() {
    if (CarController* car = CarController::activePlayerVehicle()) car->indicatorMode = IndicatorMode::Off;
}

// Both copies of the choice are written before the restart is requested, so they agree with each
// other by the time it runs.
void PlayerActivate_KVR::TempActivator(int index) {
    StaticClass::selectedCar = selectedPlayerindex = index;
    if (GameManager_KVR::instance) GameManager_KVR::instance->Restartbtn();
}

// The fail call needs the gameplay controller, so without one the check leaves before anything
// changes. The reset panel is hidden after that call.
void PlayerActivate_KVR::Laterbtn() {
    auto* manager = GameManager_KVR::instance.get();
    CB_CHECK_OR_RETURN(manager, "Laterbtn: no gameplay controller");
    manager->CalltoFail();
    SetActive(manager->resetbusPanel, false);
}
