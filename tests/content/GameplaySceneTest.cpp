/*
 * Plays through the real gameplay scene by pressing its buttons and letting time run, then reads
 * the panels, texts and static state that result. Load brings up a level by its zero-based index
 * and runs one frame; the tests then follow the level's opening, its countdown, its end panels and
 * the move to the next level. Objects are found by their path in the hierarchy, so renaming or
 * moving one in the scene means changing the paths here. Level_KVR holds the list of levels, and
 * GameManager_KVR the matching timers and objectives.
 */
#include <memory>

#include "GameplaySceneFixture.h"
#include "content/GameContent.h"
#include "content/GameplayScene.h"
#include "core/SaveData.h"
#include "delivery/Delivery_Destination.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "mission/Timer.h"
#include "platform/LaunchOptions.h"
#include "platform/Scenes.h"
#include "platform/animation/Timeline.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/StaticClass.h"

namespace {

class GameplaySceneTest : public GameplaySceneFixture {
  protected:
    // False means either hidden or not found, so a test that expects false gains from also seeing
    // the same path active at some point.
    bool Active(const std::string& path) {
        GameObject* object = At(path);
        return object && object->activeInHierarchy();
    }
};

TEST_F(GameplaySceneTest, EveryLevelHasStopsARewardACountdownAndAnObjective) {
    Load(0);
    Level_KVR& levels = *Level_KVR::instance;
    GameManager_KVR& gm = *GameManager_KVR::instance;
    ASSERT_GE(levels.allLevels.size(), 5u);
    // Timers and objectives are matched to levels by index, so the sizes must agree before the
    // loop below reads them side by side.
    ASSERT_EQ(gm.levelTimer_value.size(), levels.allLevels.size());
    ASSERT_EQ(gm.allObjectives.size(), levels.allLevels.size());
    for (size_t i = 0; i < levels.allLevels.size(); ++i) {
        const level& entry = levels.allLevels[i];
        EXPECT_FALSE(entry.BusStops.empty()) << i;
        EXPECT_GT(entry.reward, 0) << i;
        EXPECT_GT(gm.levelTimer_value[i], 0) << i;
        EXPECT_FALSE(gm.allObjectives[i].empty()) << i;
        for (const busStop& stop : entry.BusStops) {
            EXPECT_TRUE(stop.busStopobj && stop.parkingPoint) << i;
            EXPECT_FALSE(stop.task_objective.empty()) << i;
        }
        // A cut-scene object is required only where the level says it has one, and it must exist
        // before its Timeline can be looked up.
        if (entry.haveStartCS) {
            ASSERT_TRUE(entry.StartCS) << i;
            EXPECT_NE(entry.StartCS->GetComponent<Timeline>(), nullptr) << i;
        }
    }
    EXPECT_FALSE(levels.allLevels[0].haveStartCS) << "the first level waits in the open city";
    EXPECT_EQ(levels.missionTriggers.size(), 4u);
}

TEST_F(GameplaySceneTest, OpenCityLevelShowsTheObjectivesAndBringsTheMarkersBack) {
    Load(0);
    EXPECT_EQ(StaticClass::mission_no, 0);
    EXPECT_TRUE(Active("Gameplay/Canvas/ObjectivePanelNew"));
    EXPECT_FALSE(Active("Gameplay/MissionMarkers/Marker1"));
    // The countdown must not run while the player is still reading the pages.
    EXPECT_FALSE(GameManager_KVR::instance->_timer->running());
    Press("Gameplay/Canvas/ObjectivePanelNew/Next");
    Press("Gameplay/Canvas/ObjectivePanelNew/Next");
    // Two presses lead from the first page to the third. Pages are numbered from 0 in the
    // hierarchy, so the third page's button is under Page2.
    EXPECT_EQ(TextAt("Gameplay/Canvas/ObjectivePanelNew/Counter"), "3/3");
    Press("Gameplay/Canvas/ObjectivePanelNew/Page2/Start");
    EXPECT_FALSE(Active("Gameplay/Canvas/ObjectivePanelNew"));
    // The markers come back after a delay and not with the press, hence the run of just over four
    // seconds.
    RunFor(4.1f);
    EXPECT_TRUE(Active("Gameplay/MissionMarkers/Marker1"));
}

TEST_F(GameplaySceneTest, OpeningCutSceneSkipStartsTheCountdown) {
    // Load is used here rather than Play, because Play would already skip the cut-scene this test
    // is about.
    Load(1);
    EXPECT_TRUE(Active("Gameplay/Levels/Level1/StartCS"));
    // The first stop stays hidden during the cut-scene; the skip must bring it up together with
    // the level's objects.
    EXPECT_FALSE(Active("Gameplay/Levels/Level1/Stop0"));
    Press("Gameplay/Levels/Level1/StartCS/Skip");
    EXPECT_FALSE(Active("Gameplay/Levels/Level1/StartCS"));
    EXPECT_TRUE(Active("Gameplay/Levels/Level1/Stop0"));
    EXPECT_TRUE(Active("Gameplay/Levels/Level1/Objects"));
    // Read before any more time is run, the timer still shows the full four minutes; one second
    // later it must show 03:59.
    EXPECT_EQ(TextAt("Gameplay/Canvas/Hud/Timer"), "04:00");
    EXPECT_EQ(TextAt("Gameplay/Canvas/Hud/TaskObjective/Text"), "Collect the office lunch at the sandwich bar");
    RunFor(1.0f);
    EXPECT_EQ(TextAt("Gameplay/Canvas/Hud/Timer"), "03:59");
}

TEST_F(GameplaySceneTest, NextLevelReloadsTheSceneAtTheNextIndex) {
    Load(4);
    Press("Gameplay/Levels/Level4/StartCS/Skip");
    // The panel is switched on directly, which saves playing the level to its end; the test is
    // about the button on it.
    GameManager_KVR::instance->completePanel->SetActive(true);
    Press("Gameplay/Canvas/CompletePanel/Next");
    // The index changes with the press itself, whereas the scene is loaded later, during the run
    // below. Index 4 is followed by 0, not 5.
    EXPECT_EQ(Level_KVR::seletedLevelIndex, 0) << "after the last level comes the first";
    RunFor(3.0f);
    EXPECT_TRUE(Logged("Loading scene Gameplay"));
    EXPECT_EQ(StaticClass::mission_no, 0);
    EXPECT_TRUE(Active("Gameplay/Canvas/ObjectivePanelNew"));
}

TEST_F(GameplaySceneTest, OnlyTheStopsOfTheLevelInPlayCanTakeAParcel) {
    Load(0);
    Level_KVR::instance->InitializeLevel();  // as an accepted order does
    // Looks a destination up by name and tells whether it is active in the hierarchy; the first
    // match decides, and a name that isn't found gives false.
    auto handsOver = [](const std::string& name) {
        for (Delivery_Destination* d :
             GameObject::FindByPath("Gameplay")->GetComponentsInChildren<Delivery_Destination>())
            if (d->gameObject().name == "Destination_" + name) return d->gameObject().activeInHierarchy();
        return false;
    };
    EXPECT_TRUE(handsOver("Restaurant_Pizza")) << "the first stop of the open-city level";
    EXPECT_FALSE(handsOver("Restaurant_Burger")) << "a stop of another level";
    EXPECT_FALSE(handsOver("Customer_2")) << "a stop of another level";
}

// A player on keys can drive off with the how-to pages still open, and a
// mission level can end with a phone order still open; when the level ends,
// its panel is what the player sees and presses, not the pages or the order.
TEST_F(GameplaySceneTest, AnEndPanelClosesTheObjectivePagesLeftOpen) {
    for (bool completed : {true, false}) {
        // The second pass needs a fresh game, since the first one has already ended its level. The
        // fixture is therefore taken down and set up by hand within the same test.
        if (!completed) {
            TearDown();
            SetUp();
        }
        Load(0);
        ASSERT_TRUE(Active("Gameplay/Canvas/ObjectivePanelNew"));
        GameManager_KVR& gm = *GameManager_KVR::instance;
        gm.OpenObjectivePanel();
        // Completing is a routine that has to be started and runs over several frames, while
        // failing is a plain call. The 5.5 s below give either one time to show its panel.
        if (completed)
            gm.StartRoutine(gm.CalltoComplete());
        else
            gm.CalltoFail();
        RunFor(5.5f);
        const std::string panel = completed ? "Gameplay/Canvas/CompletePanel" : "Gameplay/Canvas/FailPanel";
        EXPECT_TRUE(Active(panel));
        EXPECT_FALSE(Active("Gameplay/Canvas/ObjectivePanelNew")) << panel;
        EXPECT_FALSE(Active("Gameplay/Canvas/ObjectivePanel")) << panel;
        EXPECT_FALSE(Active("Gameplay/Canvas/OrderPanel")) << panel << ": the phone's order is over too";
        // Being visible isn't enough: the panel's button must also accept a press.
        EXPECT_TRUE(Press(panel + "/Home")) << panel;
    }
}

TEST_F(GameplaySceneTest, LevelBeyondTheListPlaysTheFirst) {
    // Index 12 is the thirteenth level, which is why the message speaks of level 13. The number of
    // levels is taken from the list, so adding levels doesn't break the expected text as long as
    // there are no more than twelve.
    Load(12);
    const std::string count = std::to_string(Level_KVR::instance->allLevels.size());
    EXPECT_TRUE(Logged("There is no level 13 (there are " + count + "); level 1 is played"))
        << "levels are counted from 1, as --level counts them";
    EXPECT_EQ(StaticClass::mission_no, 0);
    EXPECT_TRUE(Active("Gameplay/Canvas/ObjectivePanelNew"));
}

}  // namespace
