// A small gameplay world for mission tests: the mission controllers with the
// panels, counters and level list they touch, and on request a player
// controller with its cameras and overlays and a van. Nothing else of the
// scene is built, so a test shows exactly what an operation needs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GameTest.h"
#include "core/SaveData.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "mission/Timer.h"
#include "mission/Vfx_Manager_KVR.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Timeline.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "player/CarController_Handler.h"
#include "player/PlayerActivate_KVR.h"

namespace {

// Something other than the controller that starts the completion sequence
// (a contact handler, say): the sequence's first part runs on it.
class SequenceStarter : public Component {};

class MissionWorld : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        SaveData::Instance = std::make_unique<SaveData>();
    }

    GameObject& Hidden(const std::string& name, GameObject* parent) {
        GameObject& object = Make(name, parent);
        object.SetActive(false);
        return object;
    }

    // A level of `stops` stops, each with its marker and parking point; with
    // an opening cut-scene of `cutScene` seconds when that is above 0.
    level MakeLevel(int stops, float cutScene = 0, int reward = 100) {
        GameObject& root = Make("Level");
        level entry;
        entry.reward = reward;
        entry.levelObj = &Hidden("Objects", &root);
        if (cutScene > 0) {
            entry.haveStartCS = true;
            GameObject& scene = Hidden("StartCS", &root);
            scene.AddComponent<Timeline>().duration = cutScene;
            entry.StartCS = &scene;
        }
        for (int i = 0; i < stops; ++i) {
            busStop stop;
            stop.busStopobj = &Hidden("Stop" + std::to_string(i), &root);
            stop.parkingPoint = &Make("Parking", stop.busStopobj.get());
            stop.task_objective = "Objective " + std::to_string(i);
            entry.BusStops.push_back(stop);
        }
        return entry;
    }

    // The controllers in the order the scene makes them: the level script
    // first, so the controller reads the countdown of the level in play.
    void MakeMission(std::vector<level> levels) {
        GameObject& root = Make("Mission");
        script = &Make("Levels", &root).AddComponent<Level_KVR>();
        script->allLevels = std::move(levels);
        script->task_objective = &Hidden("TaskObjective", &root);
        script->task_des = &Make("TaskText", script->task_objective.get()).AddComponent<Text>();
        gm = &root.AddComponent<GameManager_KVR>();
        sfx = &Make("Sound", &root).AddComponent<Sfx_Manager_KVR>();
        sfx->bgSource = &Make("Music", &sfx->gameObject()).AddComponent<AudioSource>();
        sfx->soundEffectSource = &Make("Effects", &sfx->gameObject()).AddComponent<AudioSource>();
        sfx->btnclickSource = &Make("Clicks", &sfx->gameObject()).AddComponent<AudioSource>();
        sfx->winpanelClip = AudioClip::Get("level_complete", 3);
        sfx->failsound = AudioClip::Get("level_failed", 2);
        gm->_sfxManager = sfx;
        vfx = &root.AddComponent<Vfx_Manager_KVR>();
        vfx->confettiParticle = &Hidden("Confetti", &root);
        vfx->uperlowerbarPanel = &Make("LetterboxBars", &root).AddComponent<Animator>();
        vfx->FailNotificationPanel = &Hidden("FailNotification", &root);
        vfx->faidinPanel_Cs = &Hidden("Fade", &root);
        for (const char* name : {"PausePanel", "FailPanel", "CompletePanel", "StartMissionPanel",
                                 "MissionComplete", "ObjectivePanelNew", "LoadingGameplay", "LoadingMenu"})
            Hidden(name, &root);
        gm->pausePanel = root.Find("PausePanel");
        gm->failPanel = root.Find("FailPanel");
        gm->completePanel = root.Find("CompletePanel");
        gm->startMissionPanel = root.Find("StartMissionPanel");
        gm->missionCom = root.Find("MissionComplete");
        gm->objectivePanel_New = root.Find("ObjectivePanelNew");
        gm->loading_GP = root.Find("LoadingGameplay");
        gm->loading_MM = root.Find("LoadingMenu");
        gm->killtext = &Make("Counter", &root).AddComponent<Text>();
        gm->counter = &Make("PageCounter", &root).AddComponent<Text>();
        for (size_t i = 0; i < script->allLevels.size(); ++i) gm->levelTimer_value.push_back(60.0f + i);
        timer = &Make("Timer", &root).AddComponent<Timer>();
        timer->timerText = &timer->gameObject().AddComponent<Text>();
        gm->_timer = timer;
    }

    // The player controller with the cameras and overlays the mission switches.
    PlayerActivate_KVR& MakePlayer() {
        GameObject& root = Make("Player");
        player = &root.AddComponent<PlayerActivate_KVR>();
        player->playerCam = &Hidden("PlayerCam", &root);
        player->tpsCam = &Make("TpsCam", &root);
        player->CS_Cam = &Hidden("CutSceneCam", &root);
        player->bike_Cam = &Hidden("BikeCam", &root);
        player->tpsPlayer = &Make("Rider", &root);
        player->tpsSPos = &Make("RiderStart", &root);
        player->playerUi = &Hidden("VanOverlay", &root);
        player->tpsplayerUi = &Make("RiderOverlay", &root);
        player->bikeplayerUi = &Hidden("BikeOverlay", &root);
        player->OtherUi = {&Make("Hud", &root)};
        return *player;
    }

    // A van in use, with the audio group its handler mutes.
    CarController_Handler& GiveVan() {
        GameObject& van = Make("Van");
        auto& handler = van.AddComponent<CarController_Handler>();
        handler.audioSources = &Make("VanSounds", &van);
        player->currentPlayer = &van;
        return handler;
    }

    SequenceStarter& MakeStarter() { return Make("Starter").AddComponent<SequenceStarter>(); }

    float coins() const { return SaveData::Instance->coins; }
    bool shown(const Ref<GameObject>& object) const { return object && object->activeSelf(); }

    Level_KVR* script = nullptr;
    GameManager_KVR* gm = nullptr;
    Sfx_Manager_KVR* sfx = nullptr;
    Vfx_Manager_KVR* vfx = nullptr;
    Timer* timer = nullptr;
    PlayerActivate_KVR* player = nullptr;
};

}  // namespace
