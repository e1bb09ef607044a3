/*
 * Builds the main-menu scene in one pass, from an empty root object to a wired canvas.
 * BuildMainMenuScene makes the sound, the menu component with its profile, the title view and its
 * cameras, then the canvas panels, handing one MainMenuBuild from step to step so that later parts
 * find what earlier ones made. The parts hang their objects under the root and store references to
 * them in the menu's fields, while buttons get their calls as they are created. Order matters
 * twice: a part may dereference what an earlier step set, and later panels lie over earlier ones.
 */
#include "content/MainMenuScene.h"

#include <memory>
#include <string>

#include "content/ContentData.h"
#include "content/FrontEndAutopilot.h"
#include "content/GameplayScene.h"
#include "content/MenuWidgets.h"
#include "content/SceneCalls.h"
#include "content/UiFactory.h"
#include "frontend/MainMenu_KVR.h"
#include "frontend/PlayerProfile_Handler.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "frontend/Splash_Script.h"
#include "platform/GameObject.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace MenuWidgets;

namespace {
// The clips are requested as music_0 to music_4, so a higher count needs clips with the next
// numbers.
constexpr int kMusicTracks = 5;

// An https address from data/menu.json; anything else is left empty, and
// the device refuses to open an empty address with an error line.
std::string Link(const nlohmann::json& data, const char* key) {
    std::string url = ContentData::Words(data.value("links", nlohmann::json::object()), key);
    // A backward search from index 0 can match only at the very start, which makes this a prefix
    // test. It is case-sensitive, so a prefix in capitals is refused just like plain http.
    if (url.rfind("https://", 0) != 0) {
        Log::Warning(std::string("Menu link '") + key + "' is not an https address: '" + url + "'");
        return {};
    }
    return url;
}

AudioSource& Source(GameObject& parent, const std::string& name, const AudioClip* clip, bool loop) {
    auto& source = GameObject::Create(name, &parent).AddComponent<AudioSource>();
    source.clip = clip;
    source.loop = loop;
    return source;
}

Sfx_Manager_KVR& BuildSound(GameObject& root) {
    GameObject& sound = GameObject::Create("Sound", &root);
    auto& sfx = sound.AddComponent<Sfx_Manager_KVR>();
    for (int i = 0; i < kMusicTracks; ++i) sfx.allbgm.push_back(AudioClip::Get("music_" + std::to_string(i), 120));
    // The clip list must be filled before this line, which reads its first entry. That track loops
    // and starts with the scene, without a call from the menu.
    AudioSource& music = Source(sound, "Music", sfx.allbgm[0], true);
    music.playOnAwake = true;
    sfx.bgSource = &music;
    sfx.btnClick = AudioClip::Get("button_click", 0.2f);
    // The click and effect sources start without a clip and do not loop. They are separate from
    // the music source, so giving them a clip leaves the music's clip alone.
    sfx.btnclickSource = &Source(sound, "Clicks", nullptr, false);
    sfx.soundEffectSource = &Source(sound, "Effects", nullptr, false);
    sfx.cashsound = AudioClip::Get("cash", 1);
    return sfx;
}

// A box drawn in the menu's 3D view.
GameObject& Block(GameObject& parent, const std::string& name, Vec3 at, Vec3 size, Color color) {
    GameObject& block = GameObject::Create(name, &parent);
    block.transform().SetLocalPosition(at);
    // The collider is the one place where the block's size is stored; the renderer gets just a
    // material, named after the block.
    block.AddComponent<BoxCollider>().size = size;
    block.AddComponent<Renderer>().materials.push_back(
        std::make_shared<Material>(Material{name, {1, 1}, {0, 0}, {color.r, color.g, color.b, color.a}}));
    return block;
}

// The title view: a street corner with the delivery van in front of a row of shops.
GameObject& BuildTitleScenery(GameObject& root) {
    GameObject& scenery = GameObject::Create("TitleScenery", &root);
    Block(scenery, "Street", {0, -0.1f, 0}, {40, 0.2f, 24}, {0.28f, 0.30f, 0.33f, 1});
    Block(scenery, "Pavement", {0, 0.05f, 7}, {40, 0.3f, 4}, {0.62f, 0.60f, 0.56f, 1});
    const Color shops[] = {{0.80f, 0.42f, 0.30f, 1}, {0.35f, 0.55f, 0.75f, 1}, {0.85f, 0.75f, 0.40f, 1},
                           {0.45f, 0.65f, 0.45f, 1}};
    // Centres fall at x = -12, -4, 4 and 12; with a width of 7 that leaves gaps of 1. Odd shops
    // are 9 high instead of 7 and their centre rises from 3.5 to 4.5, so all four stand on y = 0.
    // Their fronts, at z = 9, meet the back edge of the pavement.
    for (int i = 0; i < 4; ++i)
        Block(scenery, "Shop_" + std::to_string(i), {-12.0f + 8 * i, 3.5f + (i % 2), 12}, {7, 7 + 2.0f * (i % 2), 6},
              shops[i]);
    // The parts below are placed relative to this object, so the van can be moved as a whole.
    // Cabin and body both end 0.2 above the street, and the wheels fill that gap.
    GameObject& van = GameObject::Create("Van", &scenery);
    van.transform().SetLocalPosition({0, 0, 2});
    Block(van, "Body", {0, 1.3f, -0.4f}, {2.0f, 2.2f, 3.6f}, {0.96f, 0.55f, 0.13f, 1});
    Block(van, "Cabin", {0, 1.0f, 2.0f}, {2.0f, 1.6f, 1.4f}, {0.92f, 0.92f, 0.90f, 1});
    // The first two wheels go to x = -1 and the last two to x = 1, while odd numbers go to the
    // front axle at z = 1.9 and even ones to the rear at -1.3. A height of 0.8 around y = 0.4 puts
    // them on the ground.
    for (int i = 0; i < 4; ++i)
        Block(van, "Wheel_" + std::to_string(i), {i < 2 ? -1.0f : 1.0f, 0.4f, i % 2 ? 1.9f : -1.3f},
              {0.3f, 0.8f, 0.8f}, {0.1f, 0.1f, 0.1f, 1});
    return scenery;
}

VirtualCamera& Camera(GameObject& parent, const std::string& name, Vec3 at, Vec3 lookAt, int priority) {
    GameObject& object = GameObject::Create(name, &parent);
    object.transform().SetPosition(at);
    // The camera must not stand on its target, since a zero vector cannot be normalized, nor look
    // straight up or down, where kUp gives the rotation no sideways direction.
    Vec3 forward = glm::normalize(lookAt - at);
    object.transform().SetRotation(glm::quatLookAtLH(forward, kUp));
    auto& camera = object.AddComponent<VirtualCamera>();
    camera.priority = priority;
    return camera;
}

void BuildCameras(MainMenuBuild& build) {
    GameObject& cameras = GameObject::Create("Cameras", build.root.get());
    MainMenu_KVR& menu = *build.menu;
    // The title camera gets the kTitleView priority and the other two share kBehind. All three are
    // aimed around the van, whose origin is at (0, 0, 2), so moving the van means moving these
    // targets too.
    menu.mm_Cam = &Camera(cameras, "TitleCam", {6, 4, -9}, {0, 1.5f, 4}, MainMenu_KVR::kTitleView);
    menu.Car_Cam = &Camera(cameras, "CarCam", {4.5f, 2.5f, -4}, {0, 1, 2}, MainMenu_KVR::kBehind);
    menu.Delivery_Cam = &Camera(cameras, "DeliveryCam", {-3, 2, -3}, {-1, 1.2f, 2}, MainMenu_KVR::kBehind);
}

// Always on screen over the title and the shops: the profile, the cash and
// the daily extras. Dialogs cover it.
void BuildTopBar(MainMenuBuild& build) {
    MainMenu_KVR& menu = *build.menu;
    GameObject& bar = UiFactory::Panel(*build.canvas, "TopBar", true);
    auto& rect = *bar.GetComponent<RectTransform>();
    // The anchors span the top edge from left to right, so a width of 0 in sizeDelta means exactly
    // the parent's width, and the top pivot lets the 80 units of height hang down from the edge.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {0, 80};

    Button& profile = LabelButton(bar, "Profile", PlayerProfile_Handler::kDefaultName, nullptr, UiAnchor::TopLeft, {16, -12},
                                  {250, 56}, kQuiet);
    // LabelButton stretches its text over the whole button, so it is placed anew here. In the 250
    // wide button the avatar takes 6 to 54 and the name 62 to 242, which keeps them apart.
    Place(LabelOf(profile).gameObject(), {1, 0.5f}, {-8, 0}, {180, 48});
    menu._profile->avatar_btnimage =
        &Picture(profile.gameObject(), "Avatar", {0, 0.5f}, {6, 0}, {48, 48}, Colors::White, "avatar_0");
    menu._profile->name_btn = &LabelOf(profile);
    // The profile component must already be set in the menu when the bar is built, as it is
    // dereferenced here and above.
    profile.onClick.AddListener(CallOn(*menu._profile, &PlayerProfile_Handler::OpenMainProfilePanel));

    // A second row, below the top banner's room.
    const float secondRow = -(kTopBannerRoom.y + 8);
    // The row starts at -(84 + 8) = -92, below the 80 high bar itself. It has to clear the banner
    // because the daily reward button begins at x = 892 on a 1280 wide canvas, and the banner's
    // room reaches to 900.
    LabelButton(bar, "Settings", "Settings", CallOn(menu, &MainMenu_KVR::Settingbtn), UiAnchor::TopLeft,
                {16, secondRow}, {150, 52}, kQuiet);
    GameObject& cash = Group(bar, "Cash", true, UiAnchor::TopRight, {-16, -12}, {200, 56});
    cash.AddComponent<Image>().color = {0, 0, 0, 0.55f};
    Picture(cash, "Coin", {0, 0.5f}, {8, 0}, {40, 40}, kMark, "coin");
    // The amount joins a list, not a single field, so other cash labels can be added beside it.
    menu.allCash.push_back(&Label(cash, "Amount", "0", {1, 0.5f}, {-10, 0}, {140, 48}, 28));
    LabelButton(bar, "FreeCoins", "+1000 for an ad", CallOn(menu, &MainMenu_KVR::GetFreeCoins_onAd),
                UiAnchor::TopRight, {-16, secondRow}, {190, 52}, kGood);
    // The offset follows from the button to its right: 16 of margin, 190 of width and a gap of 12
    // make 218.
    LabelButton(bar, "DailyReward", "Daily reward", CallOn(menu, &MainMenu_KVR::DailyRewardbtn), UiAnchor::TopRight,
                {-218, secondRow}, {170, 52}, kPrimary);
}

void BuildTitlePanel(MainMenuBuild& build) {
    MainMenu_KVR& menu = *build.menu;
    GameObject& panel = Panel(*build.canvas, "MainMenuPanel", true);
    menu.mainMenuPanel = &panel;
    Label(panel, "Title", "CITYBITE", UiAnchor::Top, {0, -160}, {700, 96}, 80);
    Label(panel, "Tagline", "Deliver hot food across the city", UiAnchor::Top, {0, -265}, {700, 40}, 26);
    const float smallRow = kBottomBannerRoom.y + 14;
    // The small row starts at 56 + 14 = 70, above the bottom banner, and ends at 126. Play starts
    // at 150, which leaves 24 between them.
    LabelButton(panel, "Play", "PLAY", CallOn(menu, &MainMenu_KVR::MainMenuPanel_Next), UiAnchor::Bottom,
                {0, smallRow + 80}, {320, 90}, kPrimary);
    struct Small {
        const char* name;
        const char* label;
        void (MainMenu_KVR::*operation)();
    } const row[] = {
        {"RateUs", "Rate us", nullptr},
        {"MoreGames", "More games", nullptr},
        {"PrivacyPolicy", "Privacy", nullptr},
        {"OtherGame", "Our other game", &MainMenu_KVR::OtherGameAd},
        {"SpinWheel", "Spin the wheel", &MainMenu_KVR::OpenSpinWheel},
        {"Exit", "Exit", nullptr},
    };
    constexpr float kWidth = 150, kGap = 12;
    // Centres the row: six buttons and five gaps are 960 wide, so the first centre is -480 + 75 =
    // -405 and the last, five steps of 162 further, is 405.
    const float first = -(6 * kWidth + 5 * kGap) / 2 + kWidth / 2;
    // Runs parallel to the rows above, entry by entry, so both lists must be changed together. A
    // null marks a button that already carries its own operation and needs no field in the menu.
    Ref<Button>* wired[] = {&menu.rateUsButton, &menu.moreGamesButton, &menu.privacyPolicyButton, nullptr, nullptr,
                            &menu.exitGameButton};
    for (int i = 0; i < 6; ++i) {
        // The four wired at start have no listener of their own yet.
        std::function<void()> call = row[i].operation ? CallOn(menu, row[i].operation) : nullptr;
        Button& button = LabelButton(panel, row[i].name, row[i].label, std::move(call), UiAnchor::Bottom,
                                     {first + i * (kWidth + kGap), smallRow}, {kWidth, 56}, kQuiet);
        // The entry points at the menu's own field, so this assignment sets the field itself.
        if (wired[i]) *wired[i] = &button;
    }
}

// Shown last of the chain; its loader starts as it appears and brings in the gameplay scene.
void BuildLoadingPanel(MainMenuBuild& build) {
    GameObject& panel = Panel(*build.canvas, "LoadingPanel", false);
    panel.AddComponent<Image>().color = {0.08f, 0.09f, 0.13f, 1};
    Label(panel, "Loading", "Loading the city...", UiAnchor::Center, {0, 60}, {600, 50}, 34);
    // Eight units larger than the bar each way, so it shows as a border of 4; it is made first to
    // lie beneath.
    Picture(panel, "Frame", UiAnchor::Center, {0, -20}, {648, 36}, {0, 0, 0, 0.6f});
    auto& loader = panel.AddComponent<Splash_Script>();
    loader.sceneName = kGameplayScene;
    loader.loadingBar = &Picture(panel, "Bar", UiAnchor::Center, {0, -20}, {640, 28}, kPrimary);
    // Starts the bar empty, before the loader has anything to show.
    loader.loadingBar->SetFillAmount(0);
    build.menu->loadingPanel = &panel;
}
}  // namespace

void RegisterMainMenuScene() { Scenes::Register(kMainMenuScene, kMainMenuBuildIndex, BuildMainMenuScene); }

// The build record is local and gone when this returns. Whatever must last has to be stored in a
// component, and a button's call may capture the menu but never the record.
void BuildMainMenuScene() {
    MainMenuBuild build;
    GameObject& root = GameObject::Create(kMainMenuScene);
    build.root = &root;
    build.data = ContentData::Read("menu.json");
    // The settings dialog takes this reference later, so the sound must exist before the dialogs
    // are built.
    build.sound = &BuildSound(root);

    GameObject& controller = GameObject::Create("Menu", &root);
    MainMenu_KVR& menu = controller.AddComponent<MainMenu_KVR>();
    build.menu = &menu;
    // Has to be set before the top bar, which fills in the profile's fields.
    menu._profile = &controller.AddComponent<PlayerProfile_Handler>();
    menu.storePageUrl = Link(build.data, "storePage");
    menu.developerPageUrl = Link(build.data, "developerPage");
    menu.privacyPolicyUrl = Link(build.data, "privacyPolicy");
    menu.otherGameUrl = Link(build.data, "otherGame");

    menu.mm_obj = &BuildTitleScenery(root);
    BuildCameras(build);

    build.canvas = &UiFactory::Panel(root, "Canvas", true);
    BuildTitlePanel(build);
    // Created between the title panel and the mode panels to hold that place in the stacking,
    // whatever the shops then put inside.
    build.garage = &Panel(*build.canvas, "Garage", true);
    BuildGarageShops(build);
    BuildModeAndLevelPanels(build);
    BuildTopBar(build);
    // The dialogs follow the top bar so that they cover it, and the loading panel comes last so
    // that it covers everything.
    BuildMenuDialogs(build);
    BuildProfileWizard(build);
    BuildLoadingPanel(build);

    if (LaunchOptions::Current().autopilot) AddFrontEndAutopilot(root);
}
