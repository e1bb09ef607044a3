/*
 * Registers and builds the two scenes that come before the main menu. The first one creates the
 * plug-in object if it is not there yet and a SceneLoad component; the splash scene lays out a
 * background, titles and a loader whose Splash_Script is told which scene comes next, how long to
 * wait and which bar to fill. RegisterStartScenes has to run before either scene can be loaded by
 * its name or index.
 */
#include "content/StartScenes.h"

#include "content/FrontEndAutopilot.h"
#include "content/MainMenuScene.h"
#include "content/MenuWidgets.h"
#include "content/UiFactory.h"
#include "frontend/PluginManager.h"
#include "frontend/SceneLoad.h"
#include "frontend/SmoothBackgroundTransition.h"
#include "frontend/Splash_Script.h"
#include "platform/GameObject.h"
#include "platform/LaunchOptions.h"
#include "platform/Scenes.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

using namespace MenuWidgets;

namespace {
constexpr float kSplashWait = 2;
constexpr Vec2 kBarSize{640, 28};

// Kept for the whole run; the plug-ins' canvas stays the last child so it
// draws above anything else the object carries.
void BuildPluginManager() {
    if (GameObject::FindByPath("PluginManager")) return;  // kept from an earlier visit
    GameObject& plugins = GameObject::Create("PluginManager");
    plugins.AddComponent<PluginManager>();
    GameObject::Create("Canvas_Plugin", &plugins).AddComponent<RectTransform>();
}

// Two full-size pictures lie on top of each other for the transition to work with, along with the
// list of sprites.
void BuildBackground(GameObject& canvas) {
    GameObject& background = Panel(canvas, "Background", true);
    auto& fade = background.AddComponent<SmoothBackgroundTransition>();
    fade.bgImageA = &UiFactory::MakeImage(background, "A");
    fade.bgImageA->color = {0.16f, 0.22f, 0.34f, 1};
    fade.bgImageB = &UiFactory::MakeImage(background, "B");
    // Alpha 0 against A's 1: B is drawn over A, so it has to start invisible for A to show.
    fade.bgImageB->color = {0.36f, 0.20f, 0.14f, 0};
    for (const char* name : {"splash_city_day", "splash_city_dusk", "splash_city_night"})
        fade.backgroundSprites.push_back(Sprite::Get(name));
}
}  // namespace

void RegisterStartScenes() {
    Scenes::Register(kFirstScene, kFirstBuildIndex, BuildFirstScene);
    Scenes::Register(kSplashScene, kSplashBuildIndex, BuildSplashScene);
}

void BuildFirstScene() {
    BuildPluginManager();
    GameObject::Create(kFirstScene).AddComponent<SceneLoad>();
}

void BuildSplashScene() {
    GameObject& root = GameObject::Create(kSplashScene);
    GameObject& canvas = UiFactory::Panel(root, "Canvas", true);
    BuildBackground(canvas);
    Label(canvas, "Title", "CITYBITE", UiAnchor::Center, {0, 110}, {720, 110}, 84);
    Label(canvas, "Tagline", "Hot food, fast wheels, the whole city waiting", UiAnchor::Center, {0, 30}, {820, 44}, 28);

    // The group is as wide as the frame, 648, which is the bar's 640 plus 4 on each side.
    GameObject& loader = Group(canvas, "Loader", true, UiAnchor::Bottom, {0, 90}, {kBarSize.x + 8, 90});
    Label(loader, "Loading", "Loading...", UiAnchor::Top, {0, 0}, {400, 36}, 24);
    // Made before the bar so that it is drawn behind it. It is 8 larger each way and the bar is
    // raised by 4, which leaves an even border of 4.
    Picture(loader, "Frame", UiAnchor::Bottom, {0, 0}, {kBarSize.x + 8, kBarSize.y + 8}, {0, 0, 0, 0.6f});
    auto& splash = loader.AddComponent<Splash_Script>();
    splash.sceneName = kMainMenuScene;
    splash.initialDelay = kSplashWait;
    splash.loadingBar = &Picture(loader, "Bar", UiAnchor::Bottom, {0, 4}, kBarSize, kPrimary);
    // Empty from the first frame on, before the loader script has reported any progress.
    splash.loadingBar->SetFillAmount(0);

    // Added last, once everything it may look for under the root exists.
    if (LaunchOptions::Current().autopilot) AddFrontEndAutopilot(root);
}
