/*
 * Builds two full-screen panels of the main menu, one for choosing a mode and one for choosing a
 * level, both inactive at first. Each panel carries its own handler component, and the buttons
 * pass their index to it, while the Back buttons call the main menu. The level panel lays out its
 * cells in a sideways scroll view and records their parts in the handler's lists, so that list
 * position and level index agree. Both functions expect the canvas, the menu and the data in the
 * build struct to be ready.
 */
#include <algorithm>
#include <string>

#include "content/ContentData.h"
#include "content/MainMenuScene.h"
#include "content/MenuWidgets.h"
#include "content/SceneCalls.h"
#include "content/UiFactory.h"
#include "frontend/LevelSelection_Handler.h"
#include "frontend/MainMenu_KVR.h"
#include "frontend/ModeSelection.h"
#include "frontend/ScrollButtonController.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

using namespace MenuWidgets;

namespace {
constexpr int kDefaultLevels = 5;
constexpr float kCellWidth = 200, kCellGap = 24;
constexpr Vec2 kViewSize{860, 330};

void BuildModePanel(MainMenuBuild& build) {
    MainMenu_KVR& menu = *build.menu;
    GameObject& panel = Panel(*build.canvas, "ModeSelectionPanel", false);
    panel.AddComponent<Image>().color = kScreenColor;
    menu.modeSelectionPanel = &panel;
    auto& modes = panel.AddComponent<ModeSelection>();
    Label(panel, "Title", "Choose a mode", UiAnchor::Top, {0, -150}, {700, 70}, 52);
    std::vector<std::string> names = {"Missions", "Free ride"};
    // The two built-in names stay when the list is missing, empty or not an array. An entry that
    // is not text still gets a button, called Mode, so the later indices do not shift.
    if (auto listed = build.data.value("modes", nlohmann::json::array()); listed.is_array() && !listed.empty()) {
        names.clear();
        for (const auto& name : listed) names.push_back(name.is_string() ? name.get<std::string>() : "Mode");
    }
    constexpr float kWidth = 300, kGap = 40;
    // Centre of the first button in a row centred on the panel. Two modes take 2 * 300 + 40 = 640,
    // so the centres are -320 + 150 = -170 and 170. The list must not be empty here, since size()
    // - 1 is unsigned and would wrap.
    const float first = -(names.size() * kWidth + (names.size() - 1) * kGap) / 2 + kWidth / 2;
    for (size_t i = 0; i < names.size(); ++i)
        LabelButton(panel, "Mode_" + std::to_string(i), names[i],
                    CallOn(modes, &ModeSelection::ModebtnClick, static_cast<int>(i)), UiAnchor::Center,
                    {first + i * (kWidth + kGap), -20}, {kWidth, 160}, i == 0 ? kPrimary : kSecondary);
    LabelButton(panel, "Back", "Back", CallOn(menu, &MainMenu_KVR::ModeSelection_Back), UiAnchor::BottomLeft, {24, 24},
                {180, 70}, kQuiet);
}

// One level: the button with its lock, highlight and completed marks, and
// below it the offer to open it for an ad. Every level starts closed, as the
// scene sets it up; the handler opens what the progress allows.
void BuildLevelCell(GameObject& content, LevelSelection_Handler& levels, int index) {
    // Cells start one gap in from the left and repeat every 224 units: level 0 at 24, level 1 at
    // 248.
    const float x = kCellGap + index * (kCellWidth + kCellGap);
    Button& button = LabelButton(content, "Level_" + std::to_string(index), "Level " + std::to_string(index + 1),
                                 CallOn(levels, &LevelSelection_Handler::BtnClick, index), UiAnchor::TopLeft, {x, -16},
                                 {kCellWidth, 200}, kSecondary);
    button.interactable = false;
    // Moves the label to the top edge, leaving the middle for the lock and the Completed mark,
    // which share one position.
    Place(LabelOf(button).gameObject(), UiAnchor::Top, {0, -14}, {kCellWidth - 16, 44});
    GameObject& cell = button.gameObject();
    // Each of the handler's five lists gets exactly one entry per cell. Building the cells in
    // rising order is what makes entry i of every list belong to level i.
    levels.allbtns.push_back(&button);
    levels.highliter.push_back(&Picture(cell, "Highlight", UiAnchor::Bottom, {0, 8}, {kCellWidth - 24, 10}, kMark).gameObject());
    levels.lockImages.push_back(&Picture(cell, "Lock", UiAnchor::Center, {0, -10}, {64, 64}, {0.9f, 0.9f, 0.95f, 1}, "lock").gameObject());
    levels.completed.push_back(&Label(cell, "Completed", "Completed", UiAnchor::Center, {0, -10}, {kCellWidth - 20, 36}, 22).gameObject());
    levels.highliter.back()->SetActive(false);
    levels.completed.back()->SetActive(false);
    // The ad call carries no level index, unlike the level button's own click, so the handler has
    // to know by itself which level is meant.
    Button& offer = LabelButton(content, "WatchAd_" + std::to_string(index), "Watch an ad to open",
                                CallOn(levels, &LevelSelection_Handler::WatchAd_toUnlockLevel), UiAnchor::TopLeft,
                                {x, -232}, {kCellWidth, 64}, kGood);
    offer.gameObject().SetActive(false);
    levels.watchAdbtn.push_back(&offer.gameObject());
}

void BuildLevelPanel(MainMenuBuild& build) {
    MainMenu_KVR& menu = *build.menu;
    GameObject& panel = Panel(*build.canvas, "LevelSelectionPanel", false);
    panel.AddComponent<Image>().color = kScreenColor;
    menu.levelSelectionPanel = &panel;
    Label(panel, "Title", "Choose a level", UiAnchor::Top, {0, -150}, {700, 70}, 52);

    // The fraction is cut off before the clamp, and the clamp guarantees at least one cell and at
    // most 20.
    const int count = std::clamp(static_cast<int>(ContentData::Number(build.data, "levels", kDefaultLevels)), 1, 20);
    // Five levels need 24 + 5 * 224 = 1144 units, more than the 860 in view, so the row scrolls.
    // Three need 696 and fit.
    const float contentWidth = kCellGap + count * (kCellWidth + kCellGap);
    ScrollRect& view = UiFactory::MakeScrollView(panel, "Levels", contentWidth, kViewSize.y);
    view.vertical = false;
    Place(view.gameObject(), UiAnchor::Center, {0, -45}, kViewSize);
    view.gameObject().GetComponent<Image>()->color = {0.05f, 0.07f, 0.10f, 0.85f};

    auto& levels = panel.AddComponent<LevelSelection_Handler>();
    GameObject& content = *view.content;
    for (int i = 0; i < count; ++i) BuildLevelCell(content, levels, i);

    auto& arrows = panel.AddComponent<ScrollButtonController>();
    arrows.scrollRect = &view;
    // Puts the arrows' centres at 480. Being 70 wide, they begin at 445, which is 15 outside the
    // view's edge at 430.
    const float side = kViewSize.x / 2 + 50;
    for (float direction : {-1.0f, 1.0f}) {
        Button& arrow = LabelButton(panel, direction < 0 ? "Left" : "Right", direction < 0 ? "<" : ">", nullptr,
                                    UiAnchor::Center, {direction * side, -45}, {70, 120}, kQuiet);
        // The arrows have no click action. Scrolling begins on press and ends on release, so the
        // release handler is needed on both of them.
        arrow.onPointerDown.AddListener(direction < 0
                                            ? CallOn(arrows, &ScrollButtonController::OnHoldLeftButtonDown)
                                            : CallOn(arrows, &ScrollButtonController::OnHoldRightButtonDown));
        arrow.onPointerUp.AddListener(CallOn(arrows, &ScrollButtonController::OnButtonUp));
    }
    LabelButton(panel, "Back", "Back", CallOn(menu, &MainMenu_KVR::LevelSelection_Back), UiAnchor::BottomLeft, {24, 24},
                {180, 70}, kQuiet);
}
}  // namespace

void BuildModeAndLevelPanels(MainMenuBuild& build) {
    BuildModePanel(build);
    BuildLevelPanel(build);
}
