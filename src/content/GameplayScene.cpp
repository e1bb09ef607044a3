#include "content/GameplayScene.h"

#include <string>
#include <vector>

#include "content/Autopilot.h"
#include "content/AmbienceRig.h"
#include "content/CityBuilder.h"
#include "content/ContentData.h"
#include "content/DeliveryRig.h"
#include "content/GameplayBuild.h"
#include "content/LevelBuilder.h"
#include "content/MissionRig.h"
#include "content/ModalPanel.h"
#include "content/PlayerRig.h"
#include "content/UiFactory.h"
#include "frontend/Splash_Script.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "platform/GameObject.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/Scenes.h"

namespace {
// A level asked for on the command line is played once; after that the
// level buttons (next, restart) choose as in a normal run.
void TakeLaunchLevel() {
    auto& asked = LaunchOptions::Current().levelIndex;
    if (!asked) return;
    Level_KVR::seletedLevelIndex = *asked;
    Log::Info("Gameplay starts at level " + std::to_string(*asked + 1) + " (index " + std::to_string(*asked) +
              ") from the command line");
    asked.reset();
}

void CheckLevelIndex(const GameplayBuild& build) {
    int count = static_cast<int>(build.levelScript->allLevels.size());
    int chosen = Level_KVR::seletedLevelIndex;
    if (count > 0 && (chosen < 0 || chosen >= count)) {
        // Counted from 1, as --level and the level buttons count them.
        Log::Warning("There is no level " + std::to_string(int64_t{chosen} + 1) + " (there are " +
                     std::to_string(count) + "); level 1 is played");
        Level_KVR::seletedLevelIndex = 0;
    }
}

// A restaurant or customer that no level stop took stays out of play: a
// hand-over there would otherwise complete whatever level is running.
void PutAwayUnusedDestinations(const GameplayBuild& build) {
    for (const auto& [name, destination] : build.destinations)
        if (destination && destination->parent() == build.root.get()) destination->SetActive(false);
}

void FinalWiring(GameplayBuild& build) {
    FinishPlayerRig(build);
    PutAwayUnusedDestinations(build);
    Level_KVR& level = *build.levelScript;
    level._minimapHandler = build.minimapRoute;
    if (auto found = build.spawnPoints.find("SpecificCar"); found != build.spawnPoints.end())
        level.car_SP_PS = found->second;
    if (auto found = build.spawnPoints.find("TpsStart"); found != build.spawnPoints.end())
        level.tps_SP_PS = found->second;
}
// The rigs make their panels in the order they are built, so a modal can come before the
// controls it must cover: every modal is raised over the play, and the loading screens over all.
// The cash notice answers PAY CASH on the refill panel, a later rig's: it is raised over the modals.
void StackPanels(const GameplayBuild& build) {
    const std::vector<GameObject*> panels = build.hudCanvas->children();
    for (GameObject* panel : panels)
        if (panel->GetComponent<ModalPanel>()) panel->SetAsLastSibling();
    if (build.gameManager && build.gameManager->InsufficientPanel)
        build.gameManager->InsufficientPanel->SetAsLastSibling();
    for (GameObject* panel : panels)
        if (panel->GetComponent<Splash_Script>()) panel->SetAsLastSibling();
}
}  // namespace

void RegisterGameplayScene() { Scenes::Register(kGameplayScene, kGameplayBuildIndex, BuildGameplayScene); }

void BuildGameplayScene() {
    TakeLaunchLevel();
    GameplayBuild build;
    GameObject& root = GameObject::Create(kGameplayScene);
    build.root = &root;
    build.levels = ContentData::Read("levels.json");

    const nlohmann::json city = ContentData::Read("city.json");
    BuildCity(build, city);
    BuildAmbience(build, city);
    build.hudCanvas = &UiFactory::Panel(root, "Canvas", true);
    build.hudGroup = &UiFactory::Panel(*build.hudCanvas, "Hud", true);
    BuildMissionRig(build);
    BuildPlayerRig(build);
    BuildDeliveryRig(build);
    BuildLevels(build);
    StackPanels(build);
    FinalWiring(build);
    CheckLevelIndex(build);
    // A run started straight in this scene has not been through the garage: it plays with the van.
    if (LaunchOptions::Current().autopilot) AddLevelAutopilot(root, LaunchOptions::Current().scene == kGameplayScene);
}
