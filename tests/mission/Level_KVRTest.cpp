/*
 * Drives the level script through the course of a level: waiting in the open city, the opening
 * cut-scene, the stops, the mid-level, food and closing cut-scenes, and the mission markers. A
 * test picks the level through seletedLevelIndex, then either lets time run or calls the skip and
 * play methods. The opening and closing scenes report their end through the event receiver, and
 * the results show in cameras, overlays, the countdown and the minimap route.
 */
#include "MissionWorld.h"
#include "delivery/MinimmapRoute_Handler.h"
#include "mission/EventTrigger_Handler.h"
#include "platform/minimap/MinimapRoute.h"
#include "player/BikeControl_Handler.h"
#include "player/StaticClass.h"

namespace {

class LevelScriptTest : public MissionWorld {
  protected:
    // Level 0 waits in the open city; level 1 opens with a 4 s cut-scene whose
    // end signal reaches the event receiver, as the scene wires it.
    void SetUp() override {
        MissionWorld::SetUp();
        std::vector<level> levels{MakeLevel(2), MakeLevel(3, 4.0f)};
        MakeMission(std::move(levels));
        events = &Make("Events").AddComponent<EventTrigger_Handler>();
        level& withScene = script->allLevels[1];
        // Captures the fixture and reads events when the signal fires, so that pointer has to be
        // set before the timeline ends.
        withScene.StartCS->GetComponent<Timeline>()->AddEndSignal([this] { events->StartCS_End_Signal(); });
        MakePlayer();
        GameObject& map = Make("Minimap");
        route = &map.AddComponent<MinimapRoute>();
        auto& handler = map.AddComponent<MinimmapRoute_Handler>();
        handler._minimapRoute = route;
        script->_minimapHandler = &handler;
    }

    // Looks the level up by mission_no, which is copied from the selected index when the level
    // starts, so it names the chosen level only after that.
    const busStop& stop(int i) const { return script->allLevels[StaticClass::mission_no].BusStops[i]; }

    EventTrigger_Handler* events = nullptr;
    MinimapRoute* route = nullptr;
};

TEST_F(LevelScriptTest, OpenCityLevelWaitsForAnOrderWithoutACountdown) {
    Level_KVR::seletedLevelIndex = 0;
    RunFor(10.0f);
    EXPECT_TRUE(shown(gm->objectivePanel_New));
    EXPECT_TRUE(shown(player->tpsCam));
    EXPECT_FALSE(shown(player->CS_Cam));
    EXPECT_FALSE(timer->running()) << "no opening cut-scene, no countdown";
    EXPECT_FALSE(shown(stop(0).busStopobj));
    EXPECT_FALSE(shown(script->allLevels[0].levelObj));
}

TEST_F(LevelScriptTest, OpeningCutSceneEndsIntoPlayWithTheCountdown) {
    Level_KVR::seletedLevelIndex = 1;
    Step();
    EXPECT_TRUE(shown(script->allLevels[1].StartCS));
    EXPECT_TRUE(shown(player->CS_Cam));
    EXPECT_FLOAT_EQ(sfx->bgSource->volume, 0.01f);
    EXPECT_EQ(vfx->uperlowerbarPanel->currentState(), "ActivateBars");
    // The checks come 1.1 s and then 4.1 s after the first step: just past the camera switch at 1
    // s, and just past the end of the 4 s scene.
    RunFor(1.1f);
    EXPECT_FALSE(shown(player->tpsCam)) << "the on-foot camera goes 1 s into the cut-scene";
    EXPECT_FALSE(timer->running());
    RunFor(3.0f);
    EXPECT_FALSE(shown(script->allLevels[1].StartCS));
    EXPECT_TRUE(shown(player->tpsCam));
    EXPECT_FALSE(shown(player->CS_Cam));
    EXPECT_TRUE(shown(stop(0).busStopobj));
    EXPECT_TRUE(shown(script->allLevels[1].levelObj));
    EXPECT_EQ(script->task_des->text, "Objective 0");
    EXPECT_TRUE(timer->running());
    EXPECT_FLOAT_EQ(timer->timeInSeconds, 61);
    EXPECT_FLOAT_EQ(sfx->bgSource->volume, 0.2f);
    EXPECT_EQ(vfx->uperlowerbarPanel->currentState(), "DeactivateBars");
}

TEST_F(LevelScriptTest, SkipDuringTheOpeningCutSceneStartsPlayOnce) {
    Level_KVR::seletedLevelIndex = 1;
    RunFor(1.5f);
    // Shown by hand so that the skip has to clear it.
    vfx->faidinPanel_Cs->SetActive(true);
    script->Skip_StartlevelCS();
    EXPECT_FALSE(shown(script->allLevels[1].StartCS)) << "the cut-scene goes with the skip";
    EXPECT_FALSE(shown(vfx->faidinPanel_Cs));
    EXPECT_TRUE(timer->running());
    // The scene would have ended 2.5 s after the skip. An end signal at that point would restart
    // the countdown and leave about 58.5 s instead of 56.
    RunFor(5.0f);
    EXPECT_NEAR(timer->timeRemaining, 61 - 5, 0.1f) << "the cut-scene's end signal never came to restart it";
}

TEST_F(LevelScriptTest, NextCheckPointAdvancesThenHoldsAtTheLastStop) {
    Level_KVR::seletedLevelIndex = 1;
    script->Skip_StartlevelCS();
    Step();
    script->NextCheckPoint();
    // Level 1 has three stops, so two calls go from index 0 to 2, the last one, and stop 1 must be
    // hidden again on the way.
    script->NextCheckPoint();
    EXPECT_EQ(script->CPCounter, 2);
    EXPECT_FALSE(shown(stop(1).busStopobj));
    // Clears the route first, so that calculating is true afterwards only if the next call draws
    // it anew.
    route->StopAndHide();
    script->NextCheckPoint();
    EXPECT_EQ(script->CPCounter, 2) << "the last stop stays current";
    EXPECT_TRUE(shown(stop(2).busStopobj)) << "and is shown again";
    EXPECT_TRUE(route->calculating()) << "with its route drawn again";
    EXPECT_EQ(script->task_des->text, "Objective 2");
}

TEST_F(LevelScriptTest, MidLevelCutSceneHidesThePlayAndComesBack) {
    Level_KVR::seletedLevelIndex = 1;
    GameObject& mid = Hidden("MidCS", nullptr);
    script->allLevels[1].midCutScene = &mid;
    // With a van in use, the return from the scene goes to the driving camera and overlay, which
    // is why playerCam and playerUi are expected below.
    CarController_Handler& van = GiveVan();
    script->Skip_StartlevelCS();
    Step();
    script->PlayerMidCS();
    EXPECT_TRUE(mid.activeSelf());
    EXPECT_TRUE(shown(player->CS_Cam));
    EXPECT_FALSE(shown(player->OtherUi[0]));
    EXPECT_FALSE(van.audioSources->activeSelf());
    script->Skip_MidlevelCS();
    EXPECT_FALSE(mid.activeSelf());
    EXPECT_TRUE(shown(player->playerCam));
    EXPECT_TRUE(shown(player->playerUi));
    EXPECT_TRUE(shown(player->OtherUi[0]));
    EXPECT_TRUE(van.audioSources->activeSelf());
}

TEST_F(LevelScriptTest, ClosingCutSceneEndsInTheCompletionSequence) {
    Level_KVR::seletedLevelIndex = 1;
    GameObject& ending = Hidden("EndCS", nullptr);
    script->allLevels[1].EndCS = &ending;
    script->Skip_StartlevelCS();
    Step();
    script->PlayerEndCS();
    EXPECT_TRUE(ending.activeSelf());
    EXPECT_FALSE(shown(script->allLevels[1].levelObj));
    EXPECT_FALSE(shown(script->task_objective));
    // The closing scene has no timeline here, so the test sends the end signal itself; the
    // completion panel follows 5 s later.
    events->EndCS_End_Signal();
    RunFor(5.1f);
    EXPECT_TRUE(shown(gm->completePanel));
}

TEST_F(LevelScriptTest, FoodCutScenePlaysBothHalvesThenReturnsToTheBike) {
    Level_KVR::seletedLevelIndex = 1;
    script->Skip_StartlevelCS();
    Step();
    busStop& current = script->allLevels[1].BusStops[0];
    // Gives the stop a first half of its own, so the test can tell that the bike's scene replaces
    // it while the second half stays the stop's.
    current.Cs_before_level1 = &Hidden("StopsOwnHalf1", nullptr);
    current.Cs_before_level2 = &Hidden("Half2", nullptr);
    // The timeline sits on a child, so the second half's length of 1 s has to be found below the
    // scene object.
    Make("Inner", current.Cs_before_level2.get()).AddComponent<Timeline>().duration = 1;
    GameObject& bike = Make("Bike");
    GameObject& bikeScene = Hidden("BikeHalf1", &bike);
    bikeScene.AddComponent<Timeline>().duration = 2;
    bike.AddComponent<BikeControl_Handler>().CutScene = &bikeScene;
    player->CurrentbikePlayer = &bike;
    // Sets up the view of a rider, which must be back once both halves are over.
    player->bike_Cam->SetActive(true);
    player->bikeplayerUi->SetActive(true);

    script->Callto_CS_PicupFoodLevel();
    EXPECT_EQ(current.Cs_before_level1.get(), &bikeScene)
        << "the bike's own first half takes the stop's place";
    EXPECT_TRUE(bikeScene.activeSelf());
    EXPECT_TRUE(player->pickedOnce);
    EXPECT_TRUE(script->isCutscene_Continue);
    EXPECT_TRUE(shown(player->CS_Cam));
    // The halves last 2 s and 1 s, so 2.1 s falls inside the second and 3.1 s is past both.
    RunFor(2.1f);
    EXPECT_FALSE(shown(current.Cs_before_level1));
    EXPECT_TRUE(shown(current.Cs_before_level2));
    RunFor(1.0f);
    EXPECT_FALSE(script->isCutscene_Continue);
    EXPECT_FALSE(shown(player->CS_Cam));
    EXPECT_TRUE(shown(player->bike_Cam));
    EXPECT_TRUE(shown(player->bikeplayerUi));
    EXPECT_FALSE(shown(player->playerCam)) << "no van in use: its camera stays off";
    EXPECT_FALSE(shown(player->playerUi));
}

TEST_F(LevelScriptTest, MissionMarkersComeBackOncePerRequest) {
    script->missionTriggers = {&Make("Marker")};
    Step();
    EXPECT_FALSE(shown(script->missionTriggers[0]));
    script->CalltoMissionTrigger();
    // The first request is due at 4 s and the second, made at 2 s, at 6 s. The check at 4.1 s sees
    // the first; after the markers are hidden again, the check at 6.1 s sees the second.
    RunFor(2.0f);
    script->CalltoMissionTrigger();
    RunFor(2.1f);
    EXPECT_TRUE(shown(script->missionTriggers[0]));
    script->DeactivateAllMission();
    RunFor(2.0f);
    EXPECT_TRUE(shown(script->missionTriggers[0])) << "the second request shows them again, harmlessly";
}

TEST_F(LevelScriptTest, MissingLevelIsLoggedAndNothingStarts) {
    // The mission holds only indices 0 and 1, so the start finds no level and must leave the
    // countdown alone.
    Level_KVR::seletedLevelIndex = 7;
    RunFor(1.0f);
    EXPECT_TRUE(Logged("No level at index 7"));
    EXPECT_FALSE(timer->running());
}

}  // namespace
