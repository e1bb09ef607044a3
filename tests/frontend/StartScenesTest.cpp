/*
 * Follows the game's opening scenes and the helpers around them: the start scene forwards to the
 * splash, which loads the main menu, while a tracking gate, a permission announcer, a keep-alive
 * component and the opening of web addresses are tested on their own. Scene changes asked for with
 * Load show after a step, while LoadImmediately takes effect at once, so the steps between checks
 * are part of what is tested.
 */
#include <gtest/gtest.h>

#include "MenuTest.h"
#include "content/StartScenes.h"
#include "frontend/ATTAcess.h"
#include "frontend/AttPermissionRequest.h"
#include "frontend/DontDestroy.h"
#include "platform/Device.h"
#include "platform/TrackingPermission.h"
#include "platform/ui/Image.h"

namespace {
class StartScenesTest : public MenuTest {};

TEST_F(StartScenesTest, TheFirstSceneForwardsToTheSplashWhichLoadsTheMenuAfterTwoSeconds) {
    Scenes::Load(0);
    Step();
    EXPECT_EQ(Scenes::activeName(), "Start");
    EXPECT_EQ(Scenes::activeBuildIndex(), 0);
    // The start scene asks for the splash during its own first frame, so that change is visible
    // one step later.
    Step();
    EXPECT_EQ(Scenes::activeName(), "Splash");
    EXPECT_EQ(Scenes::activeBuildIndex(), 1);
    Image* bar = GameObject::FindByPath("Splash/Canvas/Loader/Bar")->GetComponent<Image>();
    // Ends 0.1 s before the wait is over; the next second covers the rest of the wait, the filling
    // bar and the switch.
    RunFor(1.9f);
    EXPECT_EQ(bar->fillAmount(), 0) << "an empty bar for the first two seconds";
    RunFor(1);
    EXPECT_EQ(Scenes::activeName(), "MainMenu");
    EXPECT_EQ(Scenes::activeBuildIndex(), 2);
    EXPECT_NE(GameObject::FindByPath("PluginManager/Canvas_Plugin"), nullptr) << "kept for the whole run";
    Scenes::Load(3);
    Step();
    EXPECT_EQ(Scenes::activeName(), "Gameplay");
}

TEST_F(StartScenesTest, TheTrackingGateMovesOnOnlyOnceAnAnswerIsGiven) {
    struct Case {
        TrackingStatus status;
        const char* name;
        const char* moveLine;  // "" when it stays
    } const cases[] = {
        {TrackingStatus::NOT_DETERMINED, "NOT_DETERMINED", ""},
        {TrackingStatus::RESTRICTED, "RESTRICTED", ""},
        {TrackingStatus::AUTHORIZED, "AUTHORIZED", "AUTHORIZED Splash Loading"},
        {TrackingStatus::DENIED, "DENIED", "DENIED Splash Loading"},
    };
    for (const auto& c : cases) {
        // Restarts the fixture by hand for each row, so log counts, scenes and tracking status
        // from the row before do not leak in. The test framework's own SetUp and TearDown still
        // frame the whole loop.
        TearDown();
        SetUp();
        Scenes::Register("Gate", 9, [] { GameObject::Create("Gate").AddComponent<ATTAcess>(); });
        ASSERT_TRUE(Scenes::LoadImmediately("Gate"));
        TrackingPermission::SetStatus(c.status);
        // Five frames tell the two behaviours apart: a waiting gate logs its status five times,
        // while an answered one logs its move once and is gone with its scene.
        Step(5);
        const std::string statusLine = std::string("Current authorization status: ") + c.name;
        // Tests the first character, so the empty string marks a row where the gate stays.
        if (*c.moveLine) {
            EXPECT_EQ(Scenes::activeName(), "Splash") << c.name;
            EXPECT_EQ(LogCount(c.moveLine), 1u) << c.name;
        } else {
            EXPECT_EQ(Scenes::activeName(), "Gate") << c.name;
            EXPECT_EQ(LogCount(statusLine), 5u) << c.name << ": every frame";
            EXPECT_FALSE(Logged("Splash Loading")) << c.name;
        }
    }
}

TEST_F(StartScenesTest, NoSceneOfTheGamePlacesTheTrackingGate) {
    for (const char* scene : {"Start", "Splash", "MainMenu", "Gameplay"}) {
        ASSERT_TRUE(Scenes::LoadImmediately(scene));
        // Walks all root objects with their children, so a gate nested deep in a scene is found
        // too.
        for (GameObject* root : Engine::Get().roots())
            EXPECT_TRUE(root->GetComponentsInChildren<ATTAcess>(true).empty()) << scene;
    }
}

TEST_F(StartScenesTest, TheTrackingCompletionIsAnnouncedOnceToWhoeverStillListens) {
    auto& request = Make("Request").AddComponent<AttPermissionRequest>();
    int first = 0, second = 0;
    AttPermissionRequest::OnAttCompleted.AddListener([&] { ++first; });
    ListenerId gone = AttPermissionRequest::OnAttCompleted.AddListener([&] { ++second; });
    EXPECT_TRUE(AttPermissionRequest::OnAttCompleted.RemoveListener(gone));
    request.CompleteATT();
    // The second completion must be ignored, so the remaining listener counts 1 and the removed
    // one stays at 0.
    request.CompleteATT();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FLOAT_EQ(AttPermissionRequest::TIMEOUT_LIMIT, 3.0f);
}

TEST_F(StartScenesTest, AKeepAliveObjectOutlivesTheSceneThatMadeIt) {
    Scenes::Register("Here", 8, [] {
        GameObject::Create("Kept").AddComponent<DontDestroy>();
        GameObject::Create("Gone");
    });
    ASSERT_TRUE(Scenes::LoadImmediately("Here"));
    // Gives the keep-alive component a frame in its own scene before the next load clears that
    // scene away.
    Step();
    Scenes::Load(kSplashScene);
    Step();
    EXPECT_NE(GameObject::FindByPath("Kept"), nullptr);
    EXPECT_EQ(GameObject::FindByPath("Gone"), nullptr);
}

TEST_F(StartScenesTest, OnlyHttpsAddressesAreOpened) {
    struct Case {
        const char* url;
        // Besides other schemes, the rows cover an https prefix with no host, a space inside the
        // path and an empty string.
        bool opened;
    } const cases[] = {
        {"https://citybite.example/privacy", true},
        {"http://citybite.example/privacy", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://citybite.example/a b", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // The list of opened addresses grows over the loop, so each row compares with its size
        // just before the call.
        const size_t before = Device::openedUrls().size();
        EXPECT_EQ(Device::OpenURL(c.url), c.opened) << c.url;
        EXPECT_EQ(Device::openedUrls().size(), before + (c.opened ? 1 : 0)) << c.url;
    }
    EXPECT_TRUE(Logged("not an https web address"));
}
}  // namespace
