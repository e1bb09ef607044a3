/*
 * Carries a level from its start through its stops and cut-scenes to its end. Start publishes the
 * chosen index as StaticClass::mission_no and begins the mission, which either plays a start
 * cut-scene, finished by StartLevelAfterCS, or goes straight to the objectives. CPCounter selects
 * the stop in play and NextCheckPoint moves it on. Cut-scenes switch cameras, overlays, music and
 * bars one way and a later step switches them back, so a change to one half usually needs its
 * counterpart. After the end cut-scene, control passes to the completion routine of
 * GameManager_KVR.
 */
#include "mission/Level_KVR.h"

#include <string>

#include "delivery/DeliverySystem_Handler.h"
#include "delivery/MinimmapRoute_Handler.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "mission/GameManager_KVR.h"
#include "mission/Timer.h"
#include "mission/Vfx_Manager_KVR.h"
#include "platform/Log.h"
#include "platform/animation/Timeline.h"
#include "platform/ui/Text.h"
#include "player/BikeControl_Handler.h"
#include "player/CarController_Handler.h"
#include "player/PlayerActivate_KVR.h"
#include "player/StaticClass.h"

namespace {
void SetActive(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

Sfx_Manager_KVR* Sfx() { return Sfx_Manager_KVR::instance.get(); }
Vfx_Manager_KVR* Vfx() { return Vfx_Manager_KVR::instance.get(); }
PlayerActivate_KVR* Player() { return PlayerActivate_KVR::instance.get(); }

CarController_Handler* VanInUse() {
    PlayerActivate_KVR* player = Player();
    if (!player || !player->currentPlayer) return nullptr;
    return player->currentPlayer->GetComponent<CarController_Handler>();
}

// The bike comes from a different field than the van, so both lookups can succeed at once; callers
// must not treat them as exclusive.
BikeControl_Handler* BikeInUse() {
    PlayerActivate_KVR* player = Player();
    if (!player || !player->CurrentbikePlayer) return nullptr;
    return player->CurrentbikePlayer->GetComponent<BikeControl_Handler>();
}

void MusicForCutScene() {
    if (Sfx()) Sfx()->SetBgforCS();
}
void MusicAfterCutScene() {
    if (Sfx()) Sfx()->GetBgAfterCS();
}
void BarsIn() {
    if (Vfx()) Vfx()->ActivateUpperbar();
}
void BarsOut() {
    if (Vfx()) Vfx()->DeactivateUpperbar();
}
void OtherUi(bool show) {
    if (Player()) Player()->OtherUi_Handler(show);
}

void ShowFadePanel(bool on) {
    if (Vfx()) SetActive(Vfx()->faidinPanel_Cs, on);
}
void SetDeliveryUi(bool on) {
    if (DeliverySystem_Handler::instance) SetActive(DeliverySystem_Handler::instance->deliverySystemUI, on);
}
// Hides the overlays and cameras of both vehicles, whichever is in use; FoodCutScene decides
// afterwards which to bring back.
void CameraAndOverlaysForCutScene() {
    PlayerActivate_KVR* player = Player();
    if (!player) return;
    SetActive(player->playerCam, false);
    SetActive(player->bike_Cam, false);
    SetActive(player->CS_Cam, true);
    SetActive(player->playerUi, false);
    SetActive(player->bikeplayerUi, false);
    OtherUi(false);
}

// A missing object or timeline gives 0, so the wait built on it is over at once and the scene
// moves on instead of hanging.
float TimelineLength(const Ref<GameObject>& object, bool searchChildren) {
    if (!object) return 0;
    Timeline* timeline =
        searchChildren ? object->GetComponentInChildren<Timeline>(true) : object->GetComponent<Timeline>();
    if (!timeline) {
        Log::Warning("Food cut-scene '" + object->name + "' has no timeline; it ends at once");
        return 0;
    }
    return timeline->duration;
}
}  // namespace

void Level_KVR::Awake() {
    if (!instance) instance = this;
    CPCounter = 0;
}

void Level_KVR::Start() {
    // Has to come before StartMission, which finds its level through mission_no and not through
    // seletedLevelIndex.
    StaticClass::mission_no = seletedLevelIndex;
    StartMission();
    DeactivateAllMission();
}

level* Level_KVR::LevelAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= allLevels.size()) {
        Log::Error("No level at index " + std::to_string(index) + " (the scene has " +
                   std::to_string(allLevels.size()) + ")");
        return nullptr;
    }
    // Points into the vector itself, so the result must not be kept across a change to the size of
    // allLevels.
    return &allLevels[index];
}

level* Level_KVR::currentLevel() { return LevelAt(StaticClass::mission_no); }

// Null, with an error logged, when the level is unknown or CPCounter is outside its stops; a level
// without stops therefore yields null at index 0.
busStop* Level_KVR::currentStop() {
    level* current = currentLevel();
    if (!current) return nullptr;
    if (CPCounter < 0 || static_cast<size_t>(CPCounter) >= current->BusStops.size()) {
        Log::Error("Level " + std::to_string(StaticClass::mission_no) + " has no stop " +
                   std::to_string(CPCounter));
        return nullptr;
    }
    return &current->BusStops[CPCounter];
}

void Level_KVR::StartMission() {
    level* current = currentLevel();
    PlayerActivate_KVR* player = Player();
    CB_CHECK_OR_RETURN(current && player, "StartMission: no level or no player controller in the scene");
    // With a start cut-scene the method returns early, and the player and the first stop are set
    // up later by StartLevelAfterCS.
    if (current->haveStartCS) {
        SetActive(current->StartCS, true);
        SetActive(player->CS_Cam, true);
        SetActive(player->playerCam, false);
        SetActive(player->bike_Cam, false);
        MusicForCutScene();
        BarsIn();
        // The on-foot camera goes off one second after the cut-scene camera came on. The player
        // controller is looked up again then, because it may be gone by that time.
        Invoke("TpsCamOff", 1.0f, [] {
            if (Player()) SetActive(Player()->tpsCam, false);
        });
        return;
    }
    SetActive(player->playerCam, false);
    SetActive(player->CS_Cam, false);
    SetActive(player->tpsCam, true);
    if (GameManager_KVR::instance) GameManager_KVR::instance->OpenObjective_New();
    player->ActivateTpsPlayer();
    player->ActivateSpecificPlayer();
}

void Level_KVR::StartLevelAfterCS() {
    level* current = currentLevel();
    PlayerActivate_KVR* player = Player();
    CB_CHECK_OR_RETURN(current && player, "StartLevelAfterCS: no level or no player controller in the scene");
    BarsOut();
    MusicAfterCutScene();
    SetActive(player->playerCam, false);
    SetActive(player->tpsCam, true);
    SetActive(player->CS_Cam, false);
    SetActive(current->StartCS, false);
    SetActive(current->levelui, true);
    // A level without stops skips this and still starts.
    if (busStop* stop = currentStop()) ShowStop(*stop);
    player->ActivatePlayerBus();
    player->ActivateTpsPlayer();
    player->ActivatePlayerBike();
    if (!current->activatewithCS) InitializeLevel();
    // The countdown begins only now, so the start cut-scene costs the player no time. Its length
    // is the one GameManager_KVR::Start took from levelTimer_value, or the timer's own if there
    // was no entry.
    if (GameManager_KVR::instance && GameManager_KVR::instance->_timer) {
        Timer& timer = *GameManager_KVR::instance->_timer;
        timer.StartTimer(timer.timeInSeconds);
    }
}

// Does what the end signal does in EventTrigger_Handler, so the fade panel has to be hidden here
// as well.
void Level_KVR::Skip_StartlevelCS() {
    if (Sfx()) Sfx()->PlaybtnClick();
    if (Vfx()) Vfx()->HideFadePanel();
    StartLevelAfterCS();
}

void Level_KVR::InitializeLevel() {
    Update_Task();
    if (level* current = currentLevel()) SetActive(current->levelObj, true);
}

void Level_KVR::Update_Task() {
    busStop* stop = currentStop();
    if (stop && task_des) task_des->text = stop->task_objective;
}

// A stop without a parking point keeps the route drawn before.
void Level_KVR::DrawRouteTo(const busStop& stop) {
    if (_minimapHandler && stop.parkingPoint) _minimapHandler->DrawLineonMap(stop.parkingPoint.get());
}

void Level_KVR::ShowStop(busStop& stop) {
    SetActive(stop.busStopobj, true);
    DrawRouteTo(stop);
}

void Level_KVR::DrawRoute_whenGetinCar() {
    if (busStop* stop = currentStop()) DrawRouteTo(*stop);
}

void Level_KVR::NextCheckPoint() {
    level* current = currentLevel();
    busStop* stop = currentStop();
    if (!current || !stop) return;
    SetActive(stop->busStopobj, false);
    // The index stays at the last stop: with three stops it goes 0, 1, 2 and then remains 2, so
    // the last stop is hidden and shown again. Completing the level is not decided here.
    if (CPCounter < static_cast<int>(current->BusStops.size()) - 1) CPCounter += 1;
    ShowStop(current->BusStops[CPCounter]);
    Update_Task();
}

void Level_KVR::PlayerMidCS() {
    PlayerActivate_KVR* player = Player();
    // Start copied this index into mission_no, so both name the same level until one of them is
    // changed.
    level* chosen = LevelAt(seletedLevelIndex);
    CB_CHECK_OR_RETURN(chosen && player, "PlayerMidCS: no level or no player controller in the scene");
    SetActive(player->playerCam, false);
    SetActive(player->CS_Cam, true);
    SetActive(player->playerUi, false);
    OtherUi(false);
    SetActive(chosen->midCutScene, true);
    // Paired with the unmute in ResumeAfterMidCS; without that call the van would stay silent
    // after the scene.
    if (CarController_Handler* van = VanInUse()) van->MuteVehicleSounds();
    MusicForCutScene();
    BarsIn();
}

// Reverses PlayerMidCS, and is reached both from the end signal and from the skip button.
void Level_KVR::ResumeAfterMidCS() {
    PlayerActivate_KVR* player = Player();
    level* chosen = LevelAt(seletedLevelIndex);
    CB_CHECK_OR_RETURN(chosen && player, "ResumeAfterMidCS: no level or no player controller in the scene");
    SetActive(player->playerCam, true);
    SetActive(player->CS_Cam, false);
    BarsOut();
    SetActive(chosen->midCutScene, false);
    MusicAfterCutScene();
    SetActive(player->playerUi, true);
    OtherUi(true);
    if (CarController_Handler* van = VanInUse()) van->UnmuteVehiceSounds();
    BarsOut();
}

void Level_KVR::Skip_MidlevelCS() {
    if (Sfx()) Sfx()->PlaybtnClick();
    if (Vfx()) Vfx()->HideFadePanel();
    ResumeAfterMidCS();
}

void Level_KVR::PlayerEndCS() {
    PlayerActivate_KVR* player = Player();
    level* chosen = LevelAt(seletedLevelIndex);
    level* current = currentLevel();
    CB_CHECK_OR_RETURN(chosen && current && player,
                       "PlayerEndCS: no level or no player controller in the scene");
    SetActive(task_objective, false);
    SetActive(chosen->levelObj, false);
    // Only the vehicle in use has its camera and overlay switched off; for a player on foot
    // neither branch runs.
    if (player->_playerType == PlayerType::Car) {
        if (CarController_Handler* van = VanInUse()) van->MuteVehicleSounds();
        SetActive(player->playerCam, false);
        SetActive(player->playerUi, false);
    } else if (player->_playerType == PlayerType::Bike) {
        SetActive(player->bike_Cam, false);
        SetActive(player->bikeplayerUi, false);
    }
    SetActive(player->CS_Cam, true);
    OtherUi(false);
    SetActive(current->EndCS, true);
    MusicForCutScene();
    BarsIn();
}

void Level_KVR::AfterEndCsPlay() {
    BarsOut();
    MusicAfterCutScene();
    // Runs on this component, so the first part of the completion stops if the level object goes
    // away during the opening wait.
    if (GameManager_KVR::instance) StartRoutine(GameManager_KVR::instance->CalltoComplete());
}

void Level_KVR::Callto_CS_PicupFoodLevel() {
    if (Player()) Player()->pickedOnce = true;
    StartRoutine(CS_PickupFoodLevel());
}

void Level_KVR::Callto_CS_DropFoodLevel() { StartRoutine(CS_DropFoodLevel()); }

// Not a coroutine itself: it hands back the routine FoodCutScene creates, where true stands for
// the pick-up and false for the drop-off.
Routine Level_KVR::CS_PickupFoodLevel() { return FoodCutScene(true); }

Routine Level_KVR::CS_DropFoodLevel() { return FoodCutScene(false); }

Routine Level_KVR::FoodCutScene(bool pickup) {
    busStop* stop = currentStop();
    if (!stop || !Player()) co_return;
    // The vehicle in use brings its own first half, which takes the stop's
    // place for the rest of the scene.
    if (CarController_Handler* van = VanInUse()) stop->Cs_before_level1 = van->CutScene;
    // Comes after the van, so the bike's scene wins if both are present. The choice is written
    // into the stop itself and stays there afterwards.
    if (BikeControl_Handler* bike = BikeInUse()) stop->Cs_before_level1 = bike->CutScene;
    // Both halves are held by reference before the first wait, so the rest of the scene works on
    // the same objects even if the stop changes meanwhile.
    Ref<GameObject> firstHalf = stop->Cs_before_level1;
    Ref<GameObject> secondHalf = stop->Cs_before_level2;

    MusicForCutScene();
    ShowFadePanel(true);
    CameraAndOverlaysForCutScene();
    SetDeliveryUi(false);
    if (CarController_Handler* van = VanInUse()) van->HardBrake_AutoRelease();
    SetActive(secondHalf, false);
    SetActive(firstHalf, true);
    isCutscene_Continue = true;
    DeliverySystem_Handler* delivery = DeliverySystem_Handler::instance.get();
    // Only a pick-up puts the phone away, and the flag is cleared with it so that the two stay in
    // step.
    if (pickup && delivery && delivery->isMobileActive) {
        SetActive(delivery->mobileObject, false);
        delivery->isMobileActive = false;
    }
    // The scene advances by timeline length and not by a signal: halves of 4 and 6 seconds give
    // control back after about 10.
    co_await Wait(TimelineLength(firstHalf, false));

    SetActive(firstHalf, false);
    SetActive(secondHalf, true);
    // A drop-off lifts the fade panel between the halves; a pick-up keeps it until the end, where
    // it is hidden in both cases.
    if (!pickup) ShowFadePanel(false);
    // In a pick-up the timeline of the second half may sit on a child object, so the children are
    // searched too.
    co_await Wait(TimelineLength(secondHalf, pickup));

    SetActive(secondHalf, false);
    isCutscene_Continue = false;
    ShowFadePanel(false);
    // The player and the vehicles are looked up afresh, since they may have changed during the
    // waits; the camera and overlay restored belong to what is in use now.
    if (PlayerActivate_KVR* player = Player()) {
        SetActive(player->CS_Cam, false);
        if (VanInUse()) {
            SetActive(player->playerCam, true);
            SetActive(player->playerUi, true);
        }
        if (BikeInUse()) {
            SetActive(player->bikeplayerUi, true);
            SetActive(player->bike_Cam, true);
        }
    }
    OtherUi(true);
    SetDeliveryUi(true);
    MusicAfterCutScene();
}

void Level_KVR::DeactivateAllMission() {
    for (auto& trigger : missionTriggers) SetActive(trigger, false);
}

void Level_KVR::CalltoMissionTrigger() { StartRoutine(ActivateAllMissionTrigger()); }

Routine Level_KVR::ActivateAllMissionTrigger() {
    // Only the return of the triggers is delayed; DeactivateAllMission takes effect at once.
    co_await Wait(kMissionTriggerReturnDelay);
    for (auto& trigger : missionTriggers) SetActive(trigger, true);
}
