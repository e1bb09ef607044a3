/*
 * Drives the loading screen frame by frame: it waits out its delay, fills a bar and then switches
 * to the named scene, or logs and stays if there is no such scene. Two small scenes, each with one
 * root object, show which of them is loaded, and the loader is built on a panel under a canvas
 * with its bar starting empty.
 */
#include "GameTest.h"
#include "frontend/Splash_Script.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"

namespace {

class SplashScriptTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Scenes::Register("Here", 0, [] { GameObject::Create("HereRoot"); });
        Scenes::Register("There", 1, [] { GameObject::Create("ThereRoot"); });
        Scenes::LoadImmediately("Here");
    }

    Splash_Script& MakeLoader(const std::string& target, float delay) {
        GameObject& panel = Make("LoadingPanel", &Make("Canvas"));
        auto& loader = panel.AddComponent<Splash_Script>();
        loader.sceneName = target;
        loader.initialDelay = delay;
        loader.loadingBar = &Make("Bar", &panel).AddComponent<Image>();
        loader.loadingBar->SetFillAmount(0);
        return loader;
    }
};

TEST_F(SplashScriptTest, WaitsThenFillsTheBarAndSwitches) {
    Image* bar = MakeLoader("There", 2.0f).loadingBar.get();
    float lastFill = 0;
    bool switched = false;
    // Allows three seconds at 60 frames each, one more than the delay, so a loader that never
    // switches fails the test instead of hanging it.
    for (int frame = 0; frame < 60 * 3 && !switched; ++frame) {
        Step();
        switched = Scenes::activeName() == "There";
        // The bar is read only before the switch, so lastFill keeps the last value shown while the
        // old scene was active.
        if (!switched) {
            // Stops just short of the 2 s delay, so rounding in the summed frame times cannot fail
            // the check.
            if (Time::time() < 1.99f) {
                EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f) << "at " << Time::time();
            }
            EXPECT_GE(bar->fillAmount(), lastFill);
            lastFill = bar->fillAmount();
        }
    }
    EXPECT_TRUE(switched);
    EXPECT_FLOAT_EQ(lastFill, 1.0f) << "the bar is full before the switch";
    EXPECT_NE(GameObject::FindByPath("ThereRoot"), nullptr);
    EXPECT_EQ(GameObject::FindByPath("HereRoot"), nullptr);
}

TEST_F(SplashScriptTest, EmptySceneNameStaysPut) {
    MakeLoader("", 0.0f);
    RunFor(1.0f);
    EXPECT_TRUE(Logged("Scene name is not set."));
    EXPECT_EQ(Scenes::activeName(), "Here");
}

TEST_F(SplashScriptTest, UnregisteredSceneLogsAnErrorAndClosesTheLoadingPanel) {
    Splash_Script& loader = MakeLoader("Nowhere", 0.0f);
    RunFor(1.0f);
    EXPECT_TRUE(Logged("Scene 'Nowhere' is not registered; nothing to load"));
    EXPECT_FALSE(loader.gameObject().activeSelf()) << "the empty bar must not hold the screen";
    EXPECT_TRUE(IsActive("Canvas"));
    EXPECT_EQ(Scenes::activeName(), "Here");
}

}  // namespace
