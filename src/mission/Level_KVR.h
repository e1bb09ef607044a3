// The level list of the gameplay scene and the script of the level in play:
// opening cut-scene, stops with their objectives and routes, mid-level and
// closing cut-scenes, the food cut-scenes and the mission markers in the city.
#pragma once

#include <vector>

#include "mission/level.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class CheckPoint_Handler;
class MinimmapRoute_Handler;
class Text;

class Level_KVR : public Component {
  public:
    static constexpr float kMissionTriggerReturnDelay = 4.0f;

    static inline Ref<Level_KVR> instance;
    // The level chosen in the menu; kept across scene loads.
    static inline int seletedLevelIndex = 0;

    std::vector<level> allLevels;
    int CPCounter = 0;
    Ref<CheckPoint_Handler> _checkPoint_Handler;
    Ref<GameObject> car_SP_PS, tps_SP_PS;
    std::vector<Ref<GameObject>> missionTriggers;
    Ref<GameObject> task_objective;
    Ref<Text> task_des;
    Ref<MinimmapRoute_Handler> _minimapHandler;
    bool isCutscene_Continue = false;

    void Awake() override;
    void Start() override;

    void StartMission();
    void StartLevelAfterCS();
    void Skip_StartlevelCS();
    void InitializeLevel();
    void Update_Task();
    void DrawRoute_whenGetinCar();
    void NextCheckPoint();
    void PlayerMidCS();
    void ResumeAfterMidCS();
    void Skip_MidlevelCS();
    void PlayerEndCS();
    void AfterEndCsPlay();
    void Callto_CS_PicupFoodLevel();
    void Callto_CS_DropFoodLevel();
    Routine CS_PickupFoodLevel();
    Routine CS_DropFoodLevel();
    void DeactivateAllMission();
    void CalltoMissionTrigger();
    Routine ActivateAllMissionTrigger();

    // The level in play (`StaticClass::mission_no`) and its current stop; null
    // when the scene data has no such level or stop.
    level* currentLevel();
    busStop* currentStop();

    static void ResetStatics() {
        instance.reset();
        seletedLevelIndex = 0;
    }

  private:
    level* LevelAt(int index);
    void ShowStop(busStop& stop);
    void DrawRouteTo(const busStop& stop);
    Routine FoodCutScene(bool pickup);
};
