// The main-menu scene "MainMenu": the title scenery and its three cameras,
// the menu canvas with every panel of the chain (title, garage shops, mode,
// level, loading), the dialogs (settings, exit, privacy notice, daily
// reward, reward message, spin wheel), the profile wizard and the top bar.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Object.h"

class MainMenu_KVR;
class Sfx_Manager_KVR;

inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr int kMainMenuBuildIndex = 2;

// What the parts of the menu scene hand each other while it is built.
struct MainMenuBuild {
    Ref<GameObject> root;      // "MainMenu"
    Ref<GameObject> canvas;    // "MainMenu/Canvas"
    // "MainMenu/Canvas/Garage": the garage's shops live here, between the
    // title panel and the mode choice (see BuildGarageShops).
    Ref<GameObject> garage;
    Ref<MainMenu_KVR> menu;
    Ref<Sfx_Manager_KVR> sound;
    nlohmann::json data;  // data/menu.json
};

void RegisterMainMenuScene();
void BuildMainMenuScene();

// The parts, each in its own file.
void BuildMenuDialogs(MainMenuBuild& build);
void BuildProfileWizard(MainMenuBuild& build);
void BuildModeAndLevelPanels(MainMenuBuild& build);
// The garage: fills `garage` with the vehicle and rider shops and sets the
// menu's CarSelectionPanel, DeliveryBoySelectionPanel and _carSelection.
void BuildGarageShops(MainMenuBuild& build);
