/*
 * Builds the menu's six dialogs, hidden at first, and connects them to the code that runs them.
 * Each builder gets the inner box from Dialog, fills it, and stores the box's parent, the
 * full-screen panel, in the menu, so that showing or hiding that one object takes the dimmed
 * backing along. Buttons mostly call the menu's own operations. The settings and the daily reward
 * also have a component on their panel, which receives references to the icons, labels and buttons
 * it works with. The menu, canvas, sound and data of the build record must be set beforehand.
 */
#include <string>

#include "ads/AdsController.h"
#include "content/ContentData.h"
#include "content/MainMenuScene.h"
#include "content/MenuWidgets.h"
#include "content/SceneCalls.h"
#include "frontend/DailyReward7.h"
#include "frontend/GameSetting_Script.h"
#include "frontend/MainMenu_KVR.h"
#include "platform/GameObject.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace MenuWidgets;

namespace {
void BuildSettings(MainMenuBuild& build) {
    MainMenu_KVR& menu = *build.menu;
    GameObject& box = Dialog(*build.canvas, "SettingsPanel", false, {760, 520});
    // Dialog returns the inner box, but the menu needs the panel around it; hiding the box alone
    // would leave the dimmed backing in place, still taking taps.
    menu.settingPanel = box.parent();
    auto& settings = menu.settingPanel->AddComponent<GameSetting_Script>();
    settings._sfxManager = build.sound;
    Label(box, "Title", "Settings", UiAnchor::Top, {0, -20}, {500, 60}, 44);

    Button& sound = LabelButton(box, "Sound", "Sound", CallOn(settings, &GameSetting_Script::Soundon_off), UiAnchor::Top,
                                {-140, -110}, {240, 70});
    // The settings component gets the icon's object, not its image, so it can switch the whole
    // mark on or off. The same goes for the music icon.
    settings.sound_on_icon = &Picture(sound.gameObject(), "OnIcon", {1, 0.5f}, {-10, 0}, {24, 24}, kGood).gameObject();
    Button& music = LabelButton(box, "Music", "Music", CallOn(settings, &GameSetting_Script::Musicon_off), UiAnchor::Top,
                                {140, -110}, {240, 70});
    settings.music_on_icon = &Picture(music.gameObject(), "OnIcon", {1, 0.5f}, {-10, 0}, {24, 24}, kGood).gameObject();

    Label(box, "Graphics", "Graphics", UiAnchor::Top, {0, -205}, {400, 40}, 28);
    const char* options[] = {"Low", "Medium", "High", "Ultra"};
    // The index ties three things together: the name in options, the number handed to
    // Graphics_Control and the position in graphics_glow. The names must therefore cover
    // kGraphicsOptions entries, in the same order. The centres run -255, -85, 85, 255, which
    // leaves gaps of 20 between buttons 150 wide.
    for (int i = 0; i < GameSetting_Script::kGraphicsOptions; ++i) {
        Button& option = LabelButton(box, std::string("Graphics_") + options[i], options[i],
                                     CallOn(settings, &GameSetting_Script::Graphics_Control, i), UiAnchor::Top,
                                     {-255 + i * 170.0f, -255}, {150, 60}, kQuiet);
        GameObject& glow = Picture(option.gameObject(), "Glow", UiAnchor::Bottom, {0, 4}, {130, 6}, kMark).gameObject();
        // No option is marked while building; the glow for the current choice has to be switched
        // on later through graphics_glow.
        glow.SetActive(false);
        settings.graphics_glow.push_back(&glow);
    }
    LabelButton(box, "ClearData", "Clear saved data", CallOn(menu, &MainMenu_KVR::ClearSavedData), UiAnchor::BottomLeft,
                {30, 30}, {260, 64}, {0.70f, 0.25f, 0.22f, 1});
    // The controller is looked up at each press, not once while building, so it may appear after
    // the menu does; without one the press does nothing. The offset of 20 keeps the button clear
    // of its neighbour: in the 760 wide box the clear button ends at 290 and this one spans 310 to
    // 490, while an exactly centred one would start at 290.
    LabelButton(
        box, "PrivacyOptions", "Privacy options",
        [] {
            if (AdsController::Instance) AdsController::Instance->OpenPrivacyOptions();
        },
        UiAnchor::Bottom, {20, 30}, {180, 64}, kQuiet);
    LabelButton(box, "Close", "Close", CallOn(menu, &MainMenu_KVR::CloseSettingbtn), UiAnchor::BottomRight, {-30, 30},
                {200, 64}, kPrimary);
}

void BuildExit(MainMenuBuild& build) {
    MainMenu_KVR& menu = *build.menu;
    GameObject& box = Dialog(*build.canvas, "ExitPanel", false, {600, 300});
    // The title panel's exit button has a field of its own, exitGameButton; this one holds the
    // question that is shown.
    menu.exitPanel = box.parent();
    Label(box, "Question", "Leave Citybite?", UiAnchor::Top, {0, -40}, {520, 60}, 40);
    LabelButton(box, "Yes", "Yes, quit", CallOn(menu, &MainMenu_KVR::Exit_Yes), UiAnchor::Bottom, {-130, 40}, {220, 70}, kQuiet);
    LabelButton(box, "No", "No, stay", CallOn(menu, &MainMenu_KVR::Exit_No), UiAnchor::Bottom, {130, 40}, {220, 70}, kPrimary);
}

// Its content is the scene's own: nothing in the game spins it yet.
void BuildSpinWheel(MainMenuBuild& build) {
    MainMenu_KVR& menu = *build.menu;
    GameObject& box = Dialog(*build.canvas, "SpinWheelPanel", false, {600, 360});
    menu.spinWheelPanel = box.parent();
    Label(box, "Title", "Spin the wheel", UiAnchor::Top, {0, -30}, {520, 60}, 40);
    Label(box, "Line", "The wheel is being oiled. Come back soon!", UiAnchor::Center, {0, 10}, {540, 40}, 24);
    // The call outlives this function, so it captures a copy of the reference, not the local box,
    // and checks it before use. This dialog closes itself without going through the menu.
    Ref<GameObject> panel = box.parent();
    LabelButton(box, "Close", "Close", [panel] { if (panel) panel->SetActive(false); }, UiAnchor::Bottom, {0, 30}, {200, 64},
                kPrimary);
}

void BuildPrivacyNotice(MainMenuBuild& build) {
    MainMenu_KVR& menu = *build.menu;
    GameObject& box = Dialog(*build.canvas, "PrivacyPolicy", false, {820, 440});
    // Not to be confused with privacyPolicyButton, the button on the title panel: this field holds
    // the notice itself.
    menu.privacyPolicy = box.parent();
    Label(box, "Title", "Your privacy", UiAnchor::Top, {0, -30}, {600, 60}, 44);
    Label(box, "Line1", "Citybite keeps your progress and settings on this device.", UiAnchor::Top, {0, -120}, {760, 36}, 24);
    Label(box, "Line2", "Ads may use your device's advertising identifier.", UiAnchor::Top, {0, -165}, {760, 36}, 24);
    Label(box, "Line3", "Read the policy for the details, or accept to play.", UiAnchor::Top, {0, -210}, {760, 36}, 24);
    LabelButton(box, "ReadPolicy", "Read the policy", CallOn(menu, &MainMenu_KVR::PrivacyPolicybtn), UiAnchor::Bottom,
                {-150, 40}, {260, 70}, kQuiet);
    LabelButton(box, "Accept", "Accept", CallOn(menu, &MainMenu_KVR::ClosePP_Panel), UiAnchor::Bottom, {150, 40}, {260, 70},
                kPrimary);
}

void BuildDailyReward(MainMenuBuild& build) {
    MainMenu_KVR& menu = *build.menu;
    GameObject& box = Dialog(*build.canvas, "DailyRewardPanel", false, {1060, 520});
    GameObject& panel = *box.parent();
    menu.dailyRewardPanel = &panel;
    // The component sits on the panel and not on the box, so it goes active and inactive together
    // with the whole dialog.
    auto& daily = panel.AddComponent<DailyReward7>();
    const nlohmann::json& settings = ContentData::Section(build.data, "dailyReward", "menu.json");
    // The cast drops any fraction, so 10.9 in the data becomes 10 seconds.
    daily.secondsToWait = static_cast<int>(ContentData::Number(settings, "secondsToWait", 10));
    const nlohmann::json& amounts = ContentData::List(settings, "amounts", "menu.json dailyReward");

    Label(box, "Title", "Daily reward", UiAnchor::Top, {0, -20}, {600, 60}, 44);
    constexpr float kWidth = 130, kGap = 12;
    // Centres the cards in the box. With seven of them, for example, the row is 7 * 130 + 6 * 12 =
    // 982 wide, and the first centre is -491 + 65 = -426.
    const float first = -(DailyReward7::kRewards * kWidth + (DailyReward7::kRewards - 1) * kGap) / 2 + kWidth / 2;
    for (int i = 0; i < DailyReward7::kRewards; ++i) {
        reward entry;
        // The data wins where it has a whole number for the day; otherwise the amount grows by
        // kCashPerDay each day. With the list [500, "x"], day 1 gives 500, day 2 gives twice
        // kCashPerDay because of the wrong type, and day 3 three times because the list has ended.
        // A value such as 250.0 counts as a fraction and falls back too. The size test must come
        // first, as reading past the end of a constant list is undefined.
        entry.rewardval = i < static_cast<int>(amounts.size()) && amounts[i].is_number_integer()
                              ? amounts[i].get<int>()
                              : static_cast<int>(DailyReward7::kCashPerDay) * (i + 1);
        Button& day = LabelButton(box, "Day_" + std::to_string(i + 1), "Day " + std::to_string(i + 1), nullptr, UiAnchor::Top,
                                  {first + i * (kWidth + kGap), -100}, {kWidth, 180}, kSecondary);
        // Moves the day's name to a strip at the top; stretched over the card, as LabelButton
        // leaves it, it would run into the amount in the middle.
        Place(LabelOf(day).gameObject(), UiAnchor::Top, {0, -8}, {kWidth - 10, 36});
        day.interactable = false;  // a card to look at: the claim button below claims
        GameObject& cell = day.gameObject();
        Label(cell, "Amount", std::to_string(entry.rewardval), UiAnchor::Center, {0, 0}, {kWidth - 10, 40}, 30);
        entry.btn = &day;
        entry.selected = &Picture(cell, "Selected", UiAnchor::Bottom, {0, 6}, {kWidth - 20, 8}, kMark).gameObject();
        entry.lockpng = &Picture(cell, "Lock", UiAnchor::Bottom, {0, 20}, {40, 40}, {0.9f, 0.9f, 0.95f, 1}, "lock").gameObject();
        // Shares the lock's place at the bottom of the card, so just one of the two should be
        // visible at a time. The card starts with the lock showing.
        entry.claimed = &Label(cell, "Claimed", "Claimed", UiAnchor::Bottom, {0, 20}, {kWidth - 10, 34}, 22).gameObject();
        entry.selected->SetActive(false);
        entry.claimed->SetActive(false);
        // Added once all its references are set, and in day order, so day 1 is at index 0.
        daily.allReward.push_back(entry);
    }
    daily.displayText = &Label(box, "Status", "", UiAnchor::Top, {0, -300}, {800, 44}, 30);
    Button& claim = LabelButton(box, "Claim", DailyReward7::kClaimText, CallOn(daily, &DailyReward7::GetReward), UiAnchor::Bottom, {0, 36},
                                {300, 80}, kPrimary);
    claim.gameObject().AddComponent<Animator>();
    daily.ClaimNextBtn = &claim.gameObject();
    // This is the claim button's own label, so text written to it changes what the button says.
    daily.timeTextbtn = &LabelOf(claim);
    // Half the claim button is 150 wide and the hand starts at 190 - 28 = 162, so it stands just
    // to the right of the button without covering it.
    daily.handpointer = &Picture(box, "HandPointer", UiAnchor::Bottom, {190, 50}, {56, 56}, kMark, "hand").gameObject();
    LabelButton(box, "Close", "Close", CallOn(menu, &MainMenu_KVR::CloseDailyRewardPanel), UiAnchor::BottomRight, {-24, 36},
                {180, 64}, kQuiet);
}

void BuildRewardMessage(MainMenuBuild& build) {
    MainMenu_KVR& menu = *build.menu;
    GameObject& box = Dialog(*build.canvas, "RewardPanel", false, {640, 320});
    menu.rewardPanel = box.parent();
    Picture(box, "Coin", UiAnchor::Top, {0, -30}, {72, 72}, kMark, "coin");
    // Left empty here; the menu holds the label so that the message can be written before the
    // panel is shown.
    menu.reward_val = &Label(box, "Message", "", UiAnchor::Center, {0, 0}, {580, 50}, 32);
    LabelButton(box, "OK", "OK", CallOn(menu, &MainMenu_KVR::CloseReward), UiAnchor::Bottom, {0, 30}, {220, 70}, kPrimary);
}
}  // namespace

// The order is also the stacking order: the reward message is built last, so it lies above the
// daily reward dialog if both are open.
void BuildMenuDialogs(MainMenuBuild& build) {
    BuildSettings(build);
    BuildExit(build);
    BuildSpinWheel(build);
    BuildPrivacyNotice(build);
    BuildDailyReward(build);
    BuildRewardMessage(build);
}
