/*
 * Drives the gameplay scene's panels, weather, sound and counters, and both ends of a level. A
 * completion is a chain of routines: CalltoComplete celebrates and fixes the reward, CompleteMehod
 * swaps the panels and unlocks the next level, and settingElements credits the cash.
 * levelRewardPaid and doubleRewardGiven are cleared near the start of that chain and keep repeated
 * button presses from paying twice. The button handlers mostly work on optional references, so a
 * scene that lacks a panel or a controller loses only that step.
 */
#include "mission/GameManager_KVR.h"

#include <cmath>
#include <string>

#include "ads/AdRequests.h"
#include "ambience/LightningFlash.h"
#include "core/SaveData.h"
#include "core/StoredKeys.h"
#include "delivery/CashIncrementer.h"
#include "delivery/DeliverySystem_Handler.h"
#include "frontend/ModeSelection.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "frontend/Splash_Script.h"
#include "mission/Level_KVR.h"
#include "mission/Timer.h"
#include "mission/Vfx_Manager_KVR.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/CarController.h"
#include "player/CarController_Handler.h"
#include "player/PlayerActivate_KVR.h"
#include "player/StaticClass.h"
#include "services/PacedInterstitial.h"

namespace {
void SetActive(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

PlayerActivate_KVR* Player() { return PlayerActivate_KVR::instance.get(); }

// Null when there is no player controller or no current vehicle, so callers must test the result.
CarController_Handler* VanInUse() {
    PlayerActivate_KVR* player = Player();
    if (!player || !player->currentPlayer) return nullptr;
    return player->currentPlayer->GetComponent<CarController_Handler>();
}

void SetDeliveryUi(bool on) {
    if (DeliverySystem_Handler::instance) SetActive(DeliverySystem_Handler::instance->deliverySystemUI, on);
}

// Goes by StaticClass::mission_no, not by seletedLevelIndex, and is null when that index lies
// outside allLevels.
level* LevelInPlay() { return Level_KVR::instance ? Level_KVR::instance->currentLevel() : nullptr; }
}  // namespace

void GameManager_KVR::Awake() {
    if (!instance) instance = this;
    // The time scale is global, so a pause (0) or the passenger speed-up (1.5) still in force
    // would otherwise carry over into this level.
    Time::SetTimeScale(1);
}

void GameManager_KVR::Start() {
    // The pairs hold pointers, so each parsed colour lands directly in the member that
    // WeaherChange reads later.
    for (auto [hex, color] : {std::pair{&dayFogHex, &dayFogColor}, std::pair{&nightFogHex, &nightFogColor},
                              std::pair{&rainFogHex, &rainFogColor}})
        if (!ParseHtmlColor(*hex, *color))
            Log::Warning("Fog colour '" + *hex + "' is not a colour; white used");
    // The stored volume is overwritten with 0.5 at every start and then read back for the
    // listener, so an earlier setting does not reach the level.
    StoredKeys::Sound.Set(kInLevelSound);
    // The background track is detached from the listener volume set next, which then governs the
    // other sounds.
    if (_sfxManager && _sfxManager->bgSource) _sfxManager->bgSource->ignoreListenerVolume = true;
    AudioListener::SetVolume(StoredKeys::Sound.Get());
    int mission = StaticClass::mission_no;
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one. Only the length is set here; Level_KVR starts the countdown after the start cut-scene.
    if (_timer && mission >= 0 && static_cast<size_t>(mission) < levelTimer_value.size())
        _timer->timeInSeconds = levelTimer_value[mission];
    else
        Log::Warning("No countdown length for level " + std::to_string(mission) +
                     "; the timer keeps its own");
}

void GameManager_KVR::PlayClick() {
    if (_sfxManager) _sfxManager->PlaybtnClick();
}

Routine GameManager_KVR::CalltoComplete() {
    // This routine can run on another component, such as the signal receiver, so it is not sure to
    // stop when this controller goes. The reference is tested after the wait, before any member is
    // touched.
    Ref<GameManager_KVR> self = this;
    co_await Wait(kCompleteFirstWait);
    if (!self) co_return;
    if (Vfx_Manager_KVR::instance) Vfx_Manager_KVR::instance->PlayConfetti();
    if (_sfxManager) {
        _sfxManager->PlaySuccessSound();
        _sfxManager->SetBgforCS();
    }
    level* current = LevelInPlay();
    totalRewardAmount = current ? static_cast<float>(current->reward) : 0.0f;
    // Reopens both payments for the new completion; nothing else clears these two flags.
    levelRewardPaid = false;
    doubleRewardGiven = false;
    ShowRewardPaid(false);
    if (levelcoins_val1) {
        if (auto* counter = levelcoins_val1->GetComponent<CashIncrementer>()) {
            // The amount goes in before the counter is enabled, so it is switched on with this
            // level's reward.
            counter->targetAmount = totalRewardAmount;
            counter->SetEnabled(true);
        }
    }
    // Started on this controller, so from here on the sequence no longer depends on the caller's
    // object.
    StartRoutine(CompleteMehod());
}

// CollectReward can run this a second time for the same completion, so its steps have to bear
// repeating: the unlock test fails once the stored index has moved on, and settingElements pays
// only once.
Routine GameManager_KVR::CompleteMehod() {
    co_await Wait(kCompletePanelWait);
    SetActive(startMissionPanel, false);
    CloseObjectives();
    // A level finished by its own stops, rings or robbers can leave a phone order open; it ends here too.
    SetDeliveryUi(false);
    if (_sfxManager) _sfxManager->GetBgAfterCS();
    SetActive(missionCom, false);
    StaticClass::missionStarted = false;
    SetActive(completePanel, true);
    int chosen = Level_KVR::seletedLevelIndex;
    // Only finishing the newest unlocked level in mode 0 opens another. With 2 stored, finishing
    // level 2 stores 3, while replaying level 1 changes nothing; once 4 is stored the index rises
    // no further.
    if (ModeSelection::modeIndex == 0 && chosen == StoredKeys::UnlockedLevels.Get() &&
        chosen < kLastUnlockableLevel)
        StoredKeys::UnlockedLevels.Set(chosen + 1);
    ShowPacedInterstitial();
    StartRoutine(settingElements());
}

Routine GameManager_KVR::settingElements() {
    co_await Wait(kCashCreditWait);
    // Tested after the wait, not before it: when one run from the completion and one from a button
    // overlap, the first to resume pays and the other stops here.
    if (levelRewardPaid) {
        Log::Info("Level reward already paid for this completion");
        co_return;
    }
    // Leaving here keeps levelRewardPaid false, so the reward buttons stay pressable and a later
    // press can try again.
    if (!SaveData::Instance) {
        Log::Error("No saved game record: the level reward is not credited");
        co_return;
    }
    SaveData::Instance->coins += totalRewardAmount;
    levelRewardPaid = true;
    ShowRewardPaid(true);
}

void GameManager_KVR::ShowRewardPaid(bool paid) {
    for (const Ref<Button>& button : rewardButtons)
        if (button) button->interactable = !paid;
    // Empty until the reward is paid; a reward of 250 then reads "+250 added to your cash",
    // rounded to a whole number.
    if (totalReward_val)
        totalReward_val->text =
            paid ? "+" + std::to_string(std::lround(totalRewardAmount)) + " added to your cash" : "";
}

// Goes through the panel step again instead of paying directly, so the credit comes after both
// waits, 2 + 2 seconds, and only if the reward is still unpaid.
void GameManager_KVR::CollectReward() {
    PlayClick();
    StartRoutine(CompleteMehod());
}

// Skips the panel step, so only the 2 seconds in settingElements pass before the credit.
void GameManager_KVR::plaCompanel() { StartRoutine(settingElements()); }

void GameManager_KVR::DoubleRewardComPanel() {
    PlayClick();
    // The stored tally of double-reward presses is kept as it always was; the
    // cash itself is doubled once per completion.
    StoredKeys::TotalCash.Set(StoredKeys::TotalCash.Get() + totalRewardAmount);
    // The bonus is a second, equal share on top of the level reward, so that reward must be
    // credited first: 200 already paid becomes 400 in all.
    if (doubleRewardGiven || !levelRewardPaid) return;
    // Like every rewarded button: no network, no ad and no reward.
    if (Device::internetReachability() == NetworkReachability::NotReachable) return;
    // Handed over as a callback that may run much later, so it holds a reference it can test
    // instead of a bare pointer. Checking doubleRewardGiven again keeps two pending requests from
    // both paying.
    auto give = [self = Ref<GameManager_KVR>(this)] {
        if (!self || self->doubleRewardGiven || !SaveData::Instance) return;
        SaveData::Instance->coins += self->totalRewardAmount;
        self->doubleRewardGiven = true;
    };
    AdRequests::ShowRewarded(give, [give] {
        if (Device::internetReachability() != NetworkReachability::NotReachable)
            AdRequests::ShowLoadingInterstitial();
        give();
    });
}

void GameManager_KVR::CalltoFail() {
    SetActive(startMissionPanel, false);
    if (Vfx_Manager_KVR::instance) Vfx_Manager_KVR::instance->OpenFailNotificationPanel();
    SetDeliveryUi(false);
    // The notification shows at once and the fail panel follows 2 seconds later.
    Invoke("FailMehod", kFailPanelWait, [this] { FailMehod(); });
}

void GameManager_KVR::FailMehod() {
    CloseObjectives();
    SetActive(failPanel, true);
}

// Nothing stops play while the objectives are up, so they can still be open when the level ends;
// its end panel is then what the player has to see and press.
void GameManager_KVR::CloseObjectives() {
    SetActive(objectivePanel_New, false);
    SetActive(ObjectivePanle, false);
}

void GameManager_KVR::LeaveLevel() {
    // Pausebtn may have left the time scale at 0; anything on the loading panel that runs on
    // scaled time would then stand still.
    Time::SetTimeScale(1);
    PlayClick();
}

// sceneName only words the error message; the scene name that is checked and corrected is the one
// held by the panel's Splash_Script.
void GameManager_KVR::ShowLoading(const Ref<GameObject>& loadingPanel, const std::string& sceneName) {
    CB_CHECK_OR_RETURN(loadingPanel, "No loading panel for scene " + sceneName);
    // The name is corrected before the panel is activated, so the loader never wakes with a scene
    // that is not registered.
    if (auto* loader = loadingPanel->GetComponent<Splash_Script>();
        loader && !Scenes::Exists(loader->sceneName)) {
        Log::Warning("Scene '" + loader->sceneName + "' is not registered; reloading '" +
                     Scenes::activeName() + "' instead");
        loader->sceneName = Scenes::activeName();
    }
    loadingPanel->SetActive(true);
}

void GameManager_KVR::Restartbtn() {
    LeaveLevel();
    StaticClass::missionStarted = false;
    ShowPacedInterstitial();
    ShowLoading(loading_GP, "gameplay");
}

void GameManager_KVR::Homebtn() {
    LeaveLevel();
    ShowPacedInterstitial();
    ShowLoading(loading_MM, "main menu");
}

void GameManager_KVR::Nextbtn() {
    LeaveLevel();
    // The size is cast before the subtraction, so an empty list gives -1 and not a huge unsigned
    // value.
    int last = Level_KVR::instance ? static_cast<int>(Level_KVR::instance->allLevels.size()) - 1 : 0;
    // Wraps round after the last level: with five levels, 3 becomes 4 and 4 becomes 0.
    // Level_KVR::Start picks the new index up when the scene loads again.
    Level_KVR::seletedLevelIndex = Level_KVR::seletedLevelIndex < last ? Level_KVR::seletedLevelIndex + 1 : 0;
    ShowPacedInterstitial();
    ShowLoading(loading_GP, "gameplay");
}

// The muted van, the stopped time and the hidden delivery UI are all undone in Resumebtn, so a
// step added here needs its counterpart there.
void GameManager_KVR::Pausebtn() {
    PlayClick();
    if (CarController_Handler* van = VanInUse()) van->MuteVehicleSounds();
    Time::SetTimeScale(0);
    SetActive(pausePanel, true);
    SetDeliveryUi(false);
    ShowPacedInterstitial();
}

void GameManager_KVR::Resumebtn() {
    PlayClick();
    if (CarController_Handler* van = VanInUse()) van->UnmuteVehiceSounds();
    Time::SetTimeScale(1);
    SetActive(pausePanel, false);
    SetDeliveryUi(true);
    ShowPacedInterstitial();
}

void GameManager_KVR::OpenStartMissionPanel() {
    SetActive(startMissionPanel, true);
    // All three overlays are hidden without asking which is in use; ShowCurrentPlayerUi later
    // brings back the one that fits.
    if (PlayerActivate_KVR* player = Player()) {
        SetActive(player->playerUi, false);
        SetActive(player->bikeplayerUi, false);
        SetActive(player->tpsplayerUi, false);
    }
}

void GameManager_KVR::Yesbtn() {
    SetActive(startMissionPanel, false);
    if (Level_KVR::instance) {
        Level_KVR::instance->StartMission();
        // The triggers stay off while the mission runs; Laterbtn is one way they come back.
        Level_KVR::instance->DeactivateAllMission();
    }
}

// Only switches the matching overlay on and leaves hiding the others to the caller. A type other
// than Car or Bike gets the on-foot overlay.
void GameManager_KVR::ShowCurrentPlayerUi() {
    PlayerActivate_KVR* player = Player();
    if (!player) return;
    switch (player->_playerType) {
        case PlayerType::Car:
            SetActive(player->playerUi, true);
            break;
        case PlayerType::Bike:
            SetActive(player->bikeplayerUi, true);
            break;
        default:
            SetActive(player->tpsplayerUi, true);
            break;
    }
}

void GameManager_KVR::Laterbtn() {
    Level_KVR* levels = Level_KVR::instance.get();
    if (levels) SetActive(levels->task_objective, false);
    StaticClass::missionStarted = false;
    SetActive(startMissionPanel, false);
    ShowCurrentPlayerUi();
    if (Player()) Player()->OtherUi_Handler(true);
    // Started on the level script, so the delayed return of the triggers lives and ends with that
    // object.
    if (levels) levels->StartRoutine(levels->ActivateAllMissionTrigger());
}

void GameManager_KVR::OpenObjective_New() {
    SetActive(objectivePanel_New, true);
    if (counter) counter->text = "1/3";
}

void GameManager_KVR::Objective_New() {
    // A page that is not there yields an empty reference, which SetActive ignores, so a short list
    // does not break the sequence.
    auto page = [this](size_t i) { return i < allobjects.size() ? allobjects[i] : Ref<GameObject>(); };
    // objec_no is the index of the page on view. From 0, the first press shows page 1 as "2/3",
    // the second shows page 2 as "3/3", and the third closes the panel.
    if (objec_no == 0) {
        SetActive(page(1), true);
        SetActive(page(2), false);
        SetActive(page(0), false);
        if (counter) counter->text = "2/3";
        objec_no = 1;
    } else if (objec_no == 1) {
        SetActive(page(2), true);
        SetActive(page(1), false);
        if (counter) counter->text = "3/3";
        objec_no = 2;
    } else {
        SetActive(objectivePanel_New, false);
        // The pages can be read from the saddle too: the on-foot overlay there would offer
        // RIDE beside GET OFF.
        ShowCurrentPlayerUi();
    }
}

void GameManager_KVR::OpenObjectivePanel() {
    int mission = StaticClass::mission_no;
    // For a mission without an entry the old text stays, and the panel still opens.
    if (objectivetxt && mission >= 0 && static_cast<size_t>(mission) < allObjectives.size())
        objectivetxt->text = allObjectives[mission];
    SetActive(ObjectivePanle, true);
    if (_sfxManager) {
        _sfxManager->SetBgforCS();
        _sfxManager->PlayObjective(mission);
        _sfxManager->GetBgBack_AfterDelay();
    }
}

void GameManager_KVR::CloseObjectivePanel() {
    SetActive(ObjectivePanle, false);
    if (Level_KVR::instance) SetActive(Level_KVR::instance->task_objective, true);
    ShowCurrentPlayerUi();
}

void GameManager_KVR::KillTerrorist() {
    // With totalkill at 5, the first five calls only count and return; the sixth reaches the code
    // below, which completes the level if componKill is set and otherwise moves on to the next
    // stop.
    if (killcount < totalkill) {
        killcount += 1;
        if (killtext) killtext->text = "Kill :" + std::to_string(killcount) + "/6";
        return;
    }
    if (killtext) killtext->text = "Kill :" + std::to_string(killcount) + "/6";
    level* current = LevelInPlay();
    if (current && current->componKill)
        StartRoutine(CalltoComplete());
    else if (Level_KVR::instance)
        Level_KVR::instance->NextCheckPoint();
}

void GameManager_KVR::Pickups() {
    // Follows the threshold of KillTerrorist, but its end is fixed: the sixth call completes the
    // level whatever componKill says.
    if (pickcounter < totalpick) {
        pickcounter += 1;
        if (killtext) killtext->text = "Collected :" + std::to_string(pickcounter) + "/6";
        return;
    }
    if (killtext) killtext->text = "Collected :" + std::to_string(pickcounter) + "/6";
    StartRoutine(CalltoComplete());
}

void GameManager_KVR::EngineStartbtn() {
    if (_sfxManager) _sfxManager->PlayEngineStart();
    PlayerActivate_KVR* player = Player();
    if (player && player->currentPlayer) {
        if (auto* car = player->currentPlayer->GetComponent<CarController>()) {
            car->SetCanControl(true);
            car->StartEngine();
        }
    }
    // The overlay comes up even if there was no vehicle with an engine to start.
    if (player) {
        SetActive(player->playerUi, true);
        player->OtherUi_Handler(true);
    }
    if (_sfxManager) {
        _sfxManager->SetBgforCS();
        _sfxManager->GetBgBack_AfterDelay();
    }
}

// Takes 0 for day, 1 for rain, 2 for night and 3 for snow. Snow has no sky, fog or light setting
// of its own: it uses the day values and differs only in its music.
void GameManager_KVR::WeaherChange(int index) {
    PlayClick();
    if (index < 0 || index > 3) return;
    const bool rain = index == 1, night = index == 2, snow = index == 3;
    if (_lightflash) {
        _lightflash->gameObject().SetActive(rain);
        if (rain) _lightflash->StartFlash();
    }
    if (directionlight) directionlight->gameObject().SetActive(!rain && !night);
    if (_sfxManager) {
        // Both weather tracks are set on every change, so going from rain straight to snow also
        // stops the rain.
        if (rain)
            _sfxManager->RainMusicPlay();
        else
            _sfxManager->RainMusicStop();
        if (snow)
            _sfxManager->SnowMusicPlay();
        else
            _sfxManager->SnowMusicStop();
    }
    RenderSettings::SetSkybox(rain ? skyboxrian : night ? skyboxnight : skyboxday);
    RenderSettings::SetFogDensity(rain ? rainFogDensity : night ? nightFogDensity : dayFogDensity);
    RenderSettings::SetFogColor(rain ? rainFogColor : night ? nightFogColor : dayFogColor);
}

void GameManager_KVR::Daybtn_Ad() { WeaherChange(0); }
void GameManager_KVR::Rainbtn_Ad() { WeaherChange(1); }
void GameManager_KVR::Nightbtn_Ad() { WeaherChange(2); }
void GameManager_KVR::Snowbtn_Ad() { WeaherChange(3); }

void GameManager_KVR::Soundon_off() {
    if (!_sfxManager) return;
    if (sound_on) {
        _sfxManager->Control_Sound(0.5f);
        sound_on = false;
        SetActive(sound_on_icon, false);
    } else {
        _sfxManager->Control_Sound(0);
        sound_on = true;
        SetActive(sound_on_icon, true);
    }
}

void GameManager_KVR::Musicon_off() {
    if (!_sfxManager) return;
    if (music_on) {
        _sfxManager->Control_Music(0.5f);
        music_on = false;
        SetActive(music_on_icon, false);
    } else {
        _sfxManager->Control_Music(0);
        music_on = true;
        SetActive(music_on_icon, true);
    }
}

void GameManager_KVR::Graphics_Control(int index) {
    // All highlights go off first, so at most one is lit afterwards.
    for (auto& glow : graphics_glow) SetActive(glow, false);
    if (index >= 0 && static_cast<size_t>(index) < graphics_glow.size() && index <= 3)
        SetActive(graphics_glow[index], true);
    StoredKeys::Graphics.Set(index);
    ShowPacedInterstitial();
}

void GameManager_KVR::ChangeControll_inPause(int index) {
    PlayClick();
    for (auto& glow : controlls_glow) SetActive(glow, false);
    auto glow = [this](size_t i) {
        return i < controlls_glow.size() ? controlls_glow[i] : Ref<GameObject>();
    };
    // An index other than 0 or 1 clears the highlights and keeps the steering as it was. The
    // steering mode is static, so no current vehicle is needed to change it.
    if (index == 1) {
        SetActive(glow(1), true);
        CarController::SetMobileSteering(MobileSteering::Buttons);
    } else if (index == 0) {
        SetActive(glow(0), true);
        CarController::SetMobileSteering(MobileSteering::Wheel);
    }
}

// Speeds up everything that runs on scaled time, not just the passenger, until ResetPassengerSpeed
// or another method here sets the scale again.
void GameManager_KVR::PassengerSpeed() { Time::SetTimeScale(kPassengerTimeScale); }
void GameManager_KVR::ResetPassengerSpeed() { Time::SetTimeScale(1); }

void GameManager_KVR::PlayHorn() {
    if (_sfxManager) _sfxManager->PlayHorn();
}
