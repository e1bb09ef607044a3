/*
 * Checks how the active scene is replaced, both by a plain load and by one in the background. Two
 * scenes are registered with builder functions, and HookRecorder components write their lifecycle
 * calls to a shared log, which gives the order of events. Loads are only requests: the tests call
 * Step to run frames and then look at the active scene, the objects left and the log.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "HookLog.h"
#include "platform/Scenes.h"

namespace {
// Every test starts in Menu, with Level registered but not loaded. The log is shared between
// tests, so it is cleared before the scenes are set up, and again after Menu loads to drop the
// lines that made.
class ScenesTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        HookLog::Lines().clear();
        Scenes::Register("Menu", 1, [] { GameObject::Create("MenuRoot").AddComponent<HookRecorder>(); });
        Scenes::Register("Level", 2, [] {
            auto& root = GameObject::Create("LevelRoot");
            GameObject::Create("Player", &root).AddComponent<HookRecorder>();
        });
        ASSERT_TRUE(Scenes::LoadImmediately("Menu"));
        HookLog::Lines().clear();
    }
};

// The switch comes after the updates of the frame, so MenuRoot still gets its Update in the frame
// that removes it. The old scene is torn down before the new one is built. KeptChild survives
// because its parent is kept, and so logs no OnDisable.
TEST_F(ScenesTest, SwitchAtTheEndOfTheFrameKeepsOnlyKeptObjects) {
    auto& kept = Make("Kept");
    kept.DontDestroyOnLoad();
    Make("KeptChild", &kept).AddComponent<HookRecorder>();
    Ref<GameObject> menuRoot(GameObject::FindByPath("MenuRoot"));
    // Lets the new objects have their first frame now, so that their start-up lines can be cleared
    // and do not mix with those of the switch.
    Step();
    HookLog::Lines().clear();

    Scenes::Load("Level");
    EXPECT_EQ(Scenes::activeName(), "Menu");
    EXPECT_TRUE(menuRoot);
    Step();

    EXPECT_EQ(Scenes::activeName(), "Level");
    EXPECT_EQ(Scenes::activeBuildIndex(), 2);
    EXPECT_FALSE(menuRoot);
    EXPECT_NE(GameObject::FindByPath("Kept/KeptChild"), nullptr);
    EXPECT_NE(GameObject::FindByPath("LevelRoot/Player"), nullptr);
    EXPECT_EQ(HookLog::Lines(),
              (std::vector<std::string>{"MenuRoot.Update", "KeptChild.Update", "MenuRoot.OnDisable",
                                        "MenuRoot.OnDestroy", "Player.Awake", "Player.OnEnable"}));
}

TEST_F(ScenesTest, LoadByBuildPositionAndUnknownScenes) {
    Scenes::Load(2);
    Step();
    EXPECT_EQ(Scenes::activeName(), "Level");

    // A failed request leaves the active scene alone and only logs an error.
    Scenes::Load("Nowhere");
    Scenes::Load(9);
    Step();
    EXPECT_EQ(Scenes::activeName(), "Level");
    EXPECT_TRUE(Logged("No scene named 'Nowhere'"));
    EXPECT_TRUE(Logged("No scene at build position 9"));
}

// With activation held back, progress may only rise and stops at 0.9, however many frames pass.
// Once allowed, a single frame completes the switch and takes progress to 1.
TEST_F(ScenesTest, BackgroundLoadHoldsAtNineTenthsUntilAllowed) {
    auto load = Scenes::LoadAsync("Level");
    load->allowSceneActivation = false;
    float last = 0;
    for (int frame = 0; frame < 10; ++frame) {
        Step();
        EXPECT_GE(load->progress, last);
        EXPECT_LE(load->progress, 0.9f);
        last = load->progress;
    }
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(Scenes::activeName(), "Menu");

    load->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(Scenes::activeName(), "Level");
    EXPECT_EQ(GameObject::FindByPath("MenuRoot"), nullptr);
}

TEST_F(ScenesTest, BackgroundLoadLeftAllowedSwitchesOnceItReachesNineTenths) {
    auto load = Scenes::LoadAsync(2);
    int frames = 0;
    // The limit of 20 keeps a load that never finishes from hanging the test; the real requirement
    // is the 5 frames checked below.
    while (!load->isDone && frames < 20) {
        Step();
        ++frames;
    }
    EXPECT_TRUE(load->isDone);
    EXPECT_LE(frames, 5);
    EXPECT_EQ(Scenes::activeName(), "Level");
    // Further frames must not run the switch again, so the log line still appears once.
    Step(5);
    EXPECT_EQ(LogCount("Loading scene Level"), 1u);
}

TEST_F(ScenesTest, BackgroundLoadOfAnUnknownSceneEndsAtOnce) {
    // The caller still gets an object it can read, already marked done, so a loop waiting on
    // isDone ends.
    auto load = Scenes::LoadAsync("Nowhere");
    EXPECT_TRUE(load->isDone);
    EXPECT_TRUE(Logged("No scene named 'Nowhere'"));
    Step(5);
    EXPECT_EQ(Scenes::activeName(), "Menu");
}
}  // namespace
