#include <gtest/gtest.h>

#include <functional>

#include "../frontend/MenuTest.h"
#include "app/DesktopControls.h"
#include "app/MenuFocus.h"
#include "frontend/PlayerProfile_Handler.h"
#include "platform/ui/Button.h"
#include "platform/view/HudLayout.h"

namespace {
constexpr Vec2 kWindow{1280, 720};
const Vec2 kLeft{-1, 0}, kRight{1, 0}, kUp{0, -1}, kDown{0, 1};

// The menu scene at a first start, walked with the arrow keys as the window does.
class MenuFocusTest : public MenuTest {
  protected:
    void Open(const std::function<void(MainMenu_KVR&)>& screen) {
        SaveData::Instance->FirstTime = 1;
        OpenMenu();
        screen(menu());
        Step();
        Look();
    }
    void Look() { focus.Update(HudLayout::Collect(kWindow)); }
    // As long as a player takes to see a screen that has come up.
    void Settle() {
        for (int look = 0; look < MenuFocus::kSettleLooks; ++look) Look();
    }
    std::string Focused() const { return focus.focused() ? focus.focused()->gameObject().name : "nothing"; }
    static std::function<void(MainMenu_KVR&)> Show(const char* path) {
        return [path](MainMenu_KVR&) { GameObject::FindByPath(Ui(path))->SetActive(true); };
    }
    static std::function<void(MainMenu_KVR&)> Only(const char* path) {
        return [path](MainMenu_KVR& menu) {
            menu.mainMenuPanel->SetActive(false);
            GameObject::FindByPath(Ui(path))->SetActive(true);
        };
    }

    MenuFocus focus;
};

TEST_F(MenuFocusTest, EachScreenStartsOnItsWayOnAndTheArrowsReachItsOtherChoices) {
    struct Case {
        const char* screen;
        std::function<void(MainMenu_KVR&)> open;
        const char* first;
        std::vector<std::pair<Vec2, const char*>> moves;  // each arrow and where the focus lands
    };
    const auto flagStep = [](MainMenu_KVR& menu) {
        menu._profile->OpenMainProfilePanel();
        menu._profile->avatarPanel->SetActive(false);
        menu._profile->flagPanel->SetActive(true);
    };
    const std::vector<Case> cases = {
        {"title", [](MainMenu_KVR&) {}, "Play",
         {{kLeft, "MoreGames"}, {kLeft, "RateUs"}, {kRight, "MoreGames"}, {kUp, "Play"}}},
        {"privacy notice over the title", Show("PrivacyPolicy"), "Accept",
         {{kLeft, "ReadPolicy"}, {kUp, "ReadPolicy"}, {kRight, "Accept"}}},
        {"mode choice", Only("ModeSelectionPanel"), "Mode_0", {{kRight, "Mode_1"}, {kLeft, "Mode_0"}}},
        // Level 2 is locked: right is the arrow that scrolls on, down the offer to open it.
        {"level choice", Only("LevelSelectionPanel"), "Level_0",
         {{kRight, "Right"}, {kLeft, "Level_0"}, {kDown, "WatchAd_1"}}},
        // The wizard's Back lies far off along the bottom, the flags nearer but above.
        {"profile: flag", flagStep, "Next", {{kLeft, "Back"}, {kRight, "Next"}, {kUp, "Flag_7"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        TearDown();
        SetUp();
        focus = MenuFocus();
        Open(c.open);
        EXPECT_EQ(Focused(), c.first);
        for (const auto& [arrow, lands] : c.moves) {
            focus.Move(arrow);
            EXPECT_EQ(Focused(), lands);
        }
    }
}

TEST_F(MenuFocusTest, NothingUnderADialogTakesTheFocusOrAKey) {
    // The reward's message stands over the daily reward it came from.
    Open(Show("DailyRewardPanel"));
    GameObject::FindByPath(Ui("RewardPanel"))->SetActive(true);
    Step();
    Settle();
    const Button* close = GameObject::FindByPath(Ui("DailyRewardPanel/Box/Close"))->GetComponent<Button>();
    EXPECT_FALSE(focus.CanReach(close));
    EXPECT_EQ(Focused(), "OK");
    for (Vec2 arrow : {kLeft, kDown, kRight, kUp}) {
        focus.Move(arrow);
        EXPECT_EQ(Focused(), "OK") << "the arrows reached under the message";
    }
    // Backspace names the reward's Close, which the message covers: it stays put.
    DesktopControls controls;
    InputFrame back;
    back.Set(Key::Backspace, true);
    controls.PressActions(back, {}, {}, &focus);
    Step();
    EXPECT_TRUE(GameObject::FindByPath(Ui("RewardPanel"))->activeInHierarchy());
    EXPECT_TRUE(GameObject::FindByPath(Ui("DailyRewardPanel"))->activeInHierarchy());

    // Enter presses the message's OK, which closes both, and the focus goes back to the title.
    InputFrame enter;
    enter.Set(Key::Enter, true);
    controls.PressActions(enter, {}, {}, &focus);
    Step();
    EXPECT_FALSE(GameObject::FindByPath(Ui("RewardPanel"))->activeInHierarchy());
    EXPECT_FALSE(GameObject::FindByPath(Ui("DailyRewardPanel"))->activeInHierarchy());
    Look();
    EXPECT_EQ(Focused(), "Play");
}

// A message that goes by itself (an ad closing as its countdown ends) just as the player
// presses Enter for it: the screen under it is not pressed until it has been seen.
TEST_F(MenuFocusTest, AKeyWaitsForAScreenToStandAFewLooksBeforePressingIt) {
    Open([](MainMenu_KVR&) {});
    int plays = 0;
    GameObject::FindByPath(Ui("MainMenuPanel/Play"))->GetComponent<Button>()->onClick.AddListener([&] { ++plays; });
    GameObject& message = *GameObject::FindByPath(Ui("RewardPanel"));
    message.SetActive(true);
    Step();
    Settle();
    message.SetActive(false);
    Step();
    DesktopControls controls;
    InputFrame enter;
    enter.Set(Key::Enter, true);
    for (int look = 1; look < MenuFocus::kSettleLooks; ++look) {
        Look();
        EXPECT_EQ(Focused(), "Play");
        controls.PressActions(enter, {}, {}, &focus);
        controls.PressActions({}, enter, {}, &focus);
    }
    EXPECT_EQ(plays, 0) << "Enter pressed PLAY as the message went";
    Look();
    controls.PressActions(enter, {}, {}, &focus);
    EXPECT_EQ(plays, 1) << "once seen, PLAY takes Enter";
}
}  // namespace
