/*
 * Lays out the menu's screens at several window sizes and checks the resulting rectangles instead
 * of pictures. The first test opens each listed screen and hands it to Check, which looks for
 * controls that leave the window, overlap, lie under a banner or cannot be reached. The second
 * finds the picture that covers the middle of the window and requires it to belong to the screen
 * just opened. Both rebuild the fixture for every pair of window and screen, open the screen
 * through a stored function and let one frame pass before HudLayout::Collect reads the scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "MenuTest.h"
#include "content/MenuWidgets.h"
#include "frontend/PlayerProfile_Handler.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/view/HudLayout.h"

namespace {
// Every screen of the menu at the window sizes players use: each control the
// player can reach lies wholly on screen and no two of them overlap, and
// no text runs off the screen.
class MenuLayoutTest : public MenuTest {
  protected:
    // One row of the table: the function brings a freshly opened menu to the screen, and the name
    // appears in the failure messages.
    struct Screen {
        const char* name;
        std::function<void(MainMenu_KVR&)> open;
        std::vector<const char*> reachable;  // controls that must be on top and pressable
    };

    // Works in two passes. The first tests every visible element against the window and gathers
    // the controls that are on top. The second compares those controls with the banners, with one
    // another and with the list of names that must be reachable.
    void Check(const Screen& screen, Vec2 window) {
        const std::string where = std::string(screen.name) + " at " + std::to_string(int(window.x)) + "x" +
                                  std::to_string(int(window.y));
        // The window size enters here and not through a real window, so one scene can be measured
        // at any size.
        HudLayout layout = HudLayout::Collect(window);
        const HudRect whole{0, 0, window.x, window.y};
        std::vector<const HudElement*> onTop;
        for (const HudElement& element : layout.elements) {
            const HudRect seen = element.rect.Intersect(element.clip);
            if (seen.w <= 0 || seen.h <= 0) continue;  // scrolled out of its view
            // In a scroll view only what the view shows counts, and the view itself must be on screen.
            const bool scrolled = !whole.Inside(element.clip);
            // An element outside any scroll view has a clip that holds the whole window, so its
            // own rectangle must fit. With a smaller clip the view must fit instead, and a button
            // scrolled half out of it is no error.
            const HudRect& mustFit = scrolled ? element.clip : element.rect;
            if (element.kind == HudElement::Kind::Text || element.interactive()) {
                EXPECT_TRUE(mustFit.Inside(whole)) << where << ": " << element.object->name << " leaves the screen";
            }
            if (!element.interactive() || !(element.pressable || element.field)) continue;
            const Vec2 middle{seen.x + seen.w / 2, seen.y + seen.h / 2};
            // A control counts as on top when a hit at the middle of its visible part finds that
            // same control. Buttons behind an open dialog drop out here, so they cannot be
            // reported as overlapping the dialog's own.
            if (layout.HitAt(middle) == &element) onTop.push_back(&element);
        }
        // The banners' rooms, centred at the top and the bottom, scaled as the canvas is.
        const float unit = layout.pixelsPerUnit;
        // Room sizes are in canvas units and are turned into pixels first. A room 300 units wide
        // at 2 pixels per unit takes 600 pixels, so in a 1280 window it starts at (1280 - 600) / 2
        // = 340.
        const HudRect banners[] = {
            {(window.x - MenuWidgets::kTopBannerRoom.x * unit) / 2, 0, MenuWidgets::kTopBannerRoom.x * unit, MenuWidgets::kTopBannerRoom.y * unit},
            {(window.x - MenuWidgets::kBottomBannerRoom.x * unit) / 2, window.y - MenuWidgets::kBottomBannerRoom.y * unit,
             MenuWidgets::kBottomBannerRoom.x * unit, MenuWidgets::kBottomBannerRoom.y * unit}};
        for (const HudElement* element : onTop)
            for (const HudRect& banner : banners)
                EXPECT_FALSE(element->rect.Intersect(element->clip).Overlaps(banner))
                    << where << ": " << element->object->name << " lies under a banner";
        // Starting j after i compares each pair once and never a control with itself. The clipped
        // rectangles are used, so parts scrolled out of view cannot collide with anything.
        for (size_t i = 0; i < onTop.size(); ++i)
            for (size_t j = i + 1; j < onTop.size(); ++j)
                EXPECT_FALSE(onTop[i]->rect.Intersect(onTop[i]->clip).Overlaps(onTop[j]->rect.Intersect(onTop[j]->clip)))
                    << where << ": " << onTop[i]->object->name << " overlaps " << onTop[j]->object->name;
        for (const char* name : screen.reachable) {
            // The search runs over the controls on top, so one that exists but is covered or
            // scrolled away counts as unreachable.
            bool found = false;
            for (const HudElement* element : onTop) found = found || element->object->name == name;
            EXPECT_TRUE(found) << where << ": " << name << " cannot be reached";
        }
    }
};

TEST_F(MenuLayoutTest, EveryScreenFitsTheWindowWithoutOverlaps) {
    // Opens a panel over the title screen, which stays active behind it as it does for a dialog.
    // The returned function keeps a copy of the pointer, which stays valid because the paths are
    // string literals.
    auto show = [](const char* path) {
        return [path](MainMenu_KVR&) { GameObject::FindByPath(Ui(path))->SetActive(true); };
    };
    // For screens that take the place of the title: the main panel is switched off first, or its
    // controls would be measured along with the new ones.
    auto only = [](const char* path) {
        return [path](MainMenu_KVR& menu) {
            menu.mainMenuPanel->SetActive(false);
            GameObject::FindByPath(Ui(path))->SetActive(true);
        };
    };
    // A row with an empty list, such as the loading screen, is still tested for fit and overlap;
    // it just names no control that must be reachable.
    const Screen screens[] = {
        {"title", [](MainMenu_KVR&) {}, {"Play", "RateUs", "Exit", "Profile", "Settings", "DailyReward", "FreeCoins"}},
        {"privacy notice", show("PrivacyPolicy"), {"Accept", "ReadPolicy"}},
        {"daily reward", show("DailyRewardPanel"), {"Claim", "Close"}},
        {"reward message", show("RewardPanel"), {"OK"}},
        {"settings", show("SettingsPanel"), {"Sound", "Music", "Graphics_Low", "Graphics_Ultra", "ClearData", "Close"}},
        {"exit", show("ExitPanel"), {"Yes", "No"}},
        {"spin wheel", show("SpinWheelPanel"), {"Close"}},
        {"vehicle shop", only("Garage/CarSelectionPanel"),
         {"Back", "Next", "LeftArrow", "RightArrow", "Characters", "Guns"}},
        {"vehicle shop, a locked vehicle",
         [](MainMenu_KVR& menu) {
             menu.mainMenuPanel->SetActive(false);
             menu.CarSelectionPanel->SetActive(true);
             // One press to the right leads from the first vehicle to a locked one, where Buy and
             // WatchAd are expected in place of Next.
             GameObject::FindByPath(Ui("Garage/CarSelectionPanel/RightArrow"))->GetComponent<Button>()->Press();
         },
         {"Back", "Buy", "WatchAd", "LeftArrow", "RightArrow"}},
        {"not enough cash",
         [](MainMenu_KVR& menu) {
             menu.mainMenuPanel->SetActive(false);
             menu.CarSelectionPanel->SetActive(true);
             // This dialog hangs under the scene's root and not under the canvas, so its path is
             // built without Ui().
             GameObject::FindByPath(std::string(kMainMenuScene) + "/GarageDialogs/NotEnoughCash_Vehicles")->SetActive(true);
         },
         {"OK"}},
        {"rider shop", only("Garage/DeliveryBoySelectionPanel"), {"Back", "Next", "LeftArrow", "RightArrow"}},
        {"character shop", only("Garage/CharacterSelectionPanel"), {"Back", "LeftArrow", "RightArrow"}},
        {"gun shop, a locked gun",
         [](MainMenu_KVR& menu) {
             menu.mainMenuPanel->SetActive(false);
             GameObject::FindByPath(Ui("Garage/GunSelectionPanel"))->SetActive(true);
             // One press to the left is enough to reach a gun that is still locked.
             GameObject::FindByPath(Ui("Garage/GunSelectionPanel/LeftArrow"))->GetComponent<Button>()->Press();
         },
         {"Back", "Buy", "WatchAd", "LeftArrow", "RightArrow"}},
        {"mode choice", only("ModeSelectionPanel"), {"Mode_0", "Mode_1", "Back"}},
        {"level choice", only("LevelSelectionPanel"), {"Level_0", "WatchAd_1", "Left", "Right", "Back"}},
        {"profile: avatar", [](MainMenu_KVR& menu) { menu._profile->OpenMainProfilePanel(); },
         {"Avatar_0", "Avatar_5", "Next", "Back"}},
        {"profile: flag",
         [](MainMenu_KVR& menu) {
             menu._profile->OpenMainProfilePanel();
             // The wizard's panels are swapped by hand, which reaches the later steps without
             // going through the Next buttons.
             menu._profile->avatarPanel->SetActive(false);
             menu._profile->flagPanel->SetActive(true);
         },
         {"Flag_0", "Flag_7", "Next", "Back"}},
        {"profile: name and age",
         [](MainMenu_KVR& menu) {
             menu._profile->OpenMainProfilePanel();
             menu._profile->avatarPanel->SetActive(false);
             menu._profile->name_agepanel->SetActive(true);
         },
         {"Name", "Age", "Gender_0", "Gender_2", "Next", "Back"}},
        {"loading", show("LoadingPanel"), {}},
    };
    // Two wide 16:9 windows and one 4:3 window, so the layout is tested for a change of shape as
    // well as of size.
    for (Vec2 window : {Vec2{1280, 720}, Vec2{800, 600}, Vec2{1920, 1080}}) {
        for (const Screen& screen : screens) {
            TearDown();
            SetUp();
            SaveData::Instance->FirstTime = 1;
            OpenMenu();
            // The screen is opened after the menu's first frame and gets a frame of its own before
            // it is measured.
            screen.open(menu());
            Step();
            Check(screen, window);
        }
    }
}

// A dialog or a full-screen choice hides what stands behind it: where the
// player looks, in the middle of the screen, the last opaque plain picture
// belongs to that screen, so no text or showroom from below reads through.
TEST_F(MenuLayoutTest, NothingBehindADialogOrAChoiceShowsThrough) {
    struct Covering {
        const char* root;  // under the menu's canvas
        std::function<void(MainMenu_KVR&)> open;
    };
    auto show = [](const char* path) {
        return [path](MainMenu_KVR&) { GameObject::FindByPath(Ui(path))->SetActive(true); };
    };
    // Walks through the shops with the menu's own Next methods, so the showroom stands behind the
    // panel as it does for a player, and then runs the extra step.
    auto after = [](std::function<void(MainMenu_KVR&)> step) {
        return [step](MainMenu_KVR& menu) {
            menu.MainMenuPanel_Next();
            menu.CarSelection_Next();
            menu.DeliveryBoySelection_Next();
            step(menu);
        };
    };
    const Covering screens[] = {
        {"PrivacyPolicy", show("PrivacyPolicy")},
        {"DailyRewardPanel", show("DailyRewardPanel")},
        {"RewardPanel", [](MainMenu_KVR& menu) {
             // Two dialogs lie on each other here, and the cover has to belong to the reward
             // message, not to the daily reward below it.
             menu.dailyRewardPanel->SetActive(true);
             menu.OpenRewardPanel(500);
         }},
        {"SettingsPanel", show("SettingsPanel")},
        {"ExitPanel", show("ExitPanel")},
        {"SpinWheelPanel", show("SpinWheelPanel")},
        {"ProfilePanel", [](MainMenu_KVR& menu) { menu._profile->OpenMainProfilePanel(); }},
        {"ModeSelectionPanel", after([](MainMenu_KVR&) {})},
        {"LevelSelectionPanel", after([](MainMenu_KVR& menu) { menu.ModeSelection_Next(); })},
    };
    for (Vec2 window : {Vec2{1280, 720}, Vec2{800, 600}}) {
        for (const Covering& screen : screens) {
            TearDown();
            SetUp();
            SaveData::Instance->FirstTime = 1;
            OpenMenu();
            screen.open(menu());
            Step();
            const GameObject* root = GameObject::FindByPath(Ui(screen.root));
            // Stops with the screen's name if it did not open, which would otherwise look like a
            // fault in the covering.
            ASSERT_TRUE(root && root->activeInHierarchy()) << screen.root;
            HudLayout layout = HudLayout::Collect(window);
            const Vec2 middle{window.x / 2, window.y / 2};
            const GameObject* cover = nullptr;
            // Every match replaces the one before, so the last in the list wins. This relies on
            // the elements being listed from back to front.
            for (const HudElement& element : layout.elements) {
                // A picture with a sprite, a partial fill or an alpha below 1 may let something
                // through, so it does not count as a cover.
                const bool opaque = element.kind == HudElement::Kind::Image && element.sprite.empty() &&
                                    element.fill >= 1 && element.color.a >= 1;
                if (opaque && element.rect.Intersect(element.clip).Contains(middle)) cover = element.object.get();
            }
            bool own = false;
            // Climbs from the cover through its parents until it meets the screen's root. With no
            // cover the loop does not run, own stays false and the check fails.
            for (const GameObject* at = cover; at && !own; at = at->parent()) own = at == root;
            EXPECT_TRUE(own) << screen.root << " at " << int(window.x) << "x" << int(window.y) << ": covered by "
                             << (cover ? cover->name : std::string("nothing, the world shows"));
        }
    }
}
}  // namespace
