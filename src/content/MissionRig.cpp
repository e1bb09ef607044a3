/*
 * Builds the mission side of the gameplay scene in code and wires it together by storing each
 * created object in the controllers' public fields. BuildMissionRig drives the helpers: it creates
 * the level script and the game manager, then the sounds, effects and weather, and last the panels
 * and HUD buttons, whose clicks call back into those controllers. The order matters, because later
 * helpers read what earlier ones stored: the pause panel binds its volume slider to the music
 * source, and the music player shows a sprite the sound manager holds. At the end the controllers
 * are published in the build struct.
 */
#include "content/MissionRig.h"

#include <memory>
#include <string>
#include <vector>

#include "ads/RewardReadyCheck.h"
#include "ambience/LightningFlash.h"
#include "content/ContentData.h"
#include "content/GameplayBuild.h"
#include "content/MenuWidgets.h"
#include "content/MusicVolumeKnob.h"
#include "content/SceneCalls.h"
#include "content/UiFactory.h"
#include "content/look/WeatherLook.h"
#include "frontend/GameSetting_Script.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "frontend/Splash_Script.h"
#include "mission/EventTrigger_Handler.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "mission/Timer.h"
#include "mission/Vfx_Manager_KVR.h"
#include "platform/GameObject.h"
#include "platform/Scenes.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/CarController.h"

using namespace UiFactory;

namespace {
// Must stay at least 1, because BuildSound takes track 0 as the clip the music source begins with.
constexpr int kMusicTracks = 5;
constexpr int kVoiceOvers = 5;
// The countdown stands below the room the menu's top banner keeps, which stays up
// through the level, and the objective line below the countdown.
constexpr float kTimerTop = MenuWidgets::kTopBannerRoom.y + 6;
constexpr float kTimerHeight = 54;
// Both tops are distances down from the upper edge of the screen, and they are negated where they
// are used because offsets here grow upwards. The objective line starts 60 units below the
// countdown's top: 54 for its height and 6 for the gap.
constexpr float kObjectiveLineTop = kTimerTop + kTimerHeight + 6;
const char* const kMenuScene = "MainMenu";

// Gives every source a child object of its own, so each has its own clip and loop setting. A null
// clip is passed for the sources that have no fixed sound at build time: clicks, effects and the
// indicator.
AudioSource& MakeSource(GameObject& parent, const std::string& name, const AudioClip* clip, bool loop) {
    auto& source = GameObject::Create(name, &parent).AddComponent<AudioSource>();
    source.clip = clip;
    source.loop = loop;
    return source;
}

// Fills the sound manager with its sources and clips, all under one Sound object. The level count
// decides how many objective clips are listed; with zero levels that list stays empty, while the
// music and voice-over lists keep their fixed lengths.
Sfx_Manager_KVR& BuildSound(GameObject& root, size_t levelCount) {
    GameObject& sound = GameObject::Create("Sound", &root);
    auto& sfx = sound.AddComponent<Sfx_Manager_KVR>();
    for (int i = 0; i < kMusicTracks; ++i)
        sfx.allbgm.push_back(AudioClip::Get("music_" + std::to_string(i), 120));
    AudioSource& music = MakeSource(sound, "Music", sfx.allbgm[0], true);
    // The music is the one source here that is told to start by itself; the others keep the
    // component's default.
    music.playOnAwake = true;
    sfx.bgSource = &music;
    sfx.reversebeepSource = &MakeSource(sound, "ReverseBeep", AudioClip::Get("reverse_beep", 1), true);
    sfx.snowSorce = &MakeSource(sound, "Snow", AudioClip::Get("snow_wind", 12), true);
    sfx.btnclickSource = &MakeSource(sound, "Clicks", nullptr, false);
    sfx.soundEffectSource = &MakeSource(sound, "Effects", nullptr, false);
    sfx.rainSource = &MakeSource(sound, "Rain", AudioClip::Get("rain", 12), true);
    sfx.IndicatorSound = &MakeSource(sound, "Indicator", nullptr, false);
    sfx.seatbelt = &MakeSource(sound, "Seatbelt", AudioClip::Get("seatbelt_chime", 1), true);
    sfx.horClip = AudioClip::Get("horn_1", 1.2f);
    sfx.horClip2 = AudioClip::Get("horn_2", 1.2f);
    sfx.horClip3 = AudioClip::Get("horn_3", 1.2f);
    sfx.engineStartClip = AudioClip::Get("engine_start", 2);
    sfx.btnClick = AudioClip::Get("button_click", 0.2f);
    sfx.busdoorclip = AudioClip::Get("van_door", 1);
    sfx.bushorn2 = AudioClip::Get("arrival_horn", 1.5f);
    sfx.cashsound = AudioClip::Get("cash", 1);
    sfx.camMoveClip = AudioClip::Get("camera_whoosh", 1);
    sfx.winpanelClip = AudioClip::Get("level_complete", 3);
    sfx.indicatorclip = AudioClip::Get("indicator_tick", 0.5f);
    sfx.firewords = AudioClip::Get("fireworks", 3);
    sfx.horsesound = AudioClip::Get("horse", 2);
    sfx.failsound = AudioClip::Get("level_failed", 2.5f);
    sfx.poleClip = AudioClip::Get("pole_down", 1);
    for (int i = 0; i < kVoiceOvers; ++i)
        sfx.allVoiceOvers.push_back(AudioClip::Get("voice_over_" + std::to_string(i), 3));
    // One clip per level, numbered from 0 in the order of levels.json, so an index into this list
    // is also a level index: the third level's clip is objective_2.
    for (size_t i = 0; i < levelCount; ++i)
        sfx.objective.push_back(AudioClip::Get("objective_" + std::to_string(i), 4));
    sfx.allDeliverClip = {AudioClip::Get("delivered", 2)};
    // BuildHudPieces copies resumeimg onto the play/pause button, so both sprites have to be set
    // before the HUD pieces are built.
    sfx.pauseimg = Sprite::Get("music_paused");
    sfx.resumeimg = Sprite::Get("music_playing");
    return sfx;
}

// Makes the effect object inactive, so nothing shows until it is switched on. The duration is set
// before that, while the component is being added.
Ref<GameObject> MakeEffect(GameObject& parent, const std::string& name, float duration) {
    GameObject& effect = GameObject::Create(name, &parent);
    effect.AddComponent<ParticleEffect>().duration = duration;
    effect.SetActive(false);
    return &effect;
}

Vfx_Manager_KVR& BuildEffects(GameplayBuild& build, GameObject& mission) {
    auto& vfx = mission.AddComponent<Vfx_Manager_KVR>();
    // The manager component sits on the mission object, but the effect objects get a group of
    // their own under the scene root, so hiding or moving the mission object leaves them alone.
    GameObject& effects = GameObject::Create("Effects", build.root.get());
    vfx.confettiParticle = MakeEffect(effects, "Confetti", 3);
    // The burst pops as it shows.
    auto& pop = vfx.confettiParticle->AddComponent<AudioSource>();
    pop.clip = AudioClip::Get("confetti_pop", 1);
    pop.playOnAwake = true;
    vfx.coinBlastParticle = MakeEffect(effects, "CoinBlast", 1);
    vfx.CP_Particle = MakeEffect(effects, "CheckpointSparkle", 1);
    // The call receives nothing but the manager, so the three effect objects have to be in its
    // fields by this point.
    WeatherLook::DressEffects(vfx);

    GameObject& canvas = *build.hudCanvas;
    // The letterbox panel is active from the start, unlike the fade and the fail notice below. The
    // manager keeps its Animator rather than the panel itself.
    vfx.uperlowerbarPanel = &Panel(canvas, "LetterboxBars", true).AddComponent<Animator>();
    GameObject& fade = Panel(canvas, "CutSceneFade", false);
    Backing(fade, {0, 0, 0, 0.35f});
    vfx.faidinPanel_Cs = &fade;
    GameObject& failNotice = Panel(canvas, "FailNotification", false);
    Place(failNotice, UiAnchor::Center, {0, 120}, {520, 80});
    Backing(failNotice, {0.6f, 0.08f, 0.05f, 0.9f});
    MakeText(failNotice, "Message", "Mission failed").fontSize = 40;
    vfx.FailNotificationPanel = &failNotice;
    // "Getting in Van" and the like, over the whole screen while the switch runs.
    GameObject& loading = MakeModal(canvas, "ChangeControlLoading", {520, 110});
    vfx.changeControlLoading = &loading;
    vfx.changeControl_notify = &Place(MakeText(loading, "Notify"), UiAnchor::Center, {0, 0}, {500, 90});
    vfx.changeControl_notify->fontSize = 38;
    return vfx;
}

// Creates the sun, the lightning and the three sky materials, hands them to the game manager, and
// then puts the scene into its starting state, which is day: day sky, fog on, day fog density.
void BuildWeather(GameplayBuild& build, GameManager_KVR& manager) {
    GameObject& weather = GameObject::Create("Weather", build.root.get());
    GameObject& sun = GameObject::Create("Sun", &weather);
    sun.transform().SetRotation(EulerDegrees(50, -30, 0));
    manager.directionlight = &sun.AddComponent<Light>();
    GameObject& lightning = GameObject::Create("Lightning", &weather);
    auto& flash = lightning.AddComponent<LightningFlash>();
    // The flash light is on a child of the lightning object, while the thunder source is on the
    // lightning object itself. Switching that one object therefore turns both on or off together.
    flash.lightningLight = &GameObject::Create("Flash", &lightning).AddComponent<Light>();
    flash.lightningLight->intensity = 4;
    flash.thunderSource = &lightning.AddComponent<AudioSource>();
    flash.thunder = AudioClip::Get("thunder", 4);
    lightning.SetActive(false);
    manager._lightflash = &flash;
    manager.skyboxday = std::make_shared<Material>(Material{"SkyDay"});
    manager.skyboxnight = std::make_shared<Material>(Material{"SkyNight"});
    manager.skyboxrian = std::make_shared<Material>(Material{"SkyRain"});
    WeatherLook::DressWeather(manager, weather, lightning, *manager.directionlight, *flash.lightningLight);
    // These settings come after DressWeather, so the day sky and the day fog density are taken as
    // the manager holds them once the dressing is done.
    RenderSettings::SetFog(true);
    RenderSettings::SetSkybox(manager.skyboxday);
    RenderSettings::SetFogDensity(manager.dayFogDensity);
}

// One loading panel per way out of the level; each carries the scene loader.
Ref<GameObject> MakeLoadingPanel(GameObject& canvas, const std::string& name, const std::string& scene) {
    GameObject& panel = Panel(canvas, name, false);
    Backing(panel, {0.05f, 0.06f, 0.09f, 1});
    auto& loader = panel.AddComponent<Splash_Script>();
    loader.sceneName = scene;
    Place(MakeText(panel, "Title", "Loading..."), UiAnchor::Center, {0, 60}, {600, 60}).fontSize = 40;
    // The track and the bar share one place and one size, so the gold bar covers the dark track
    // from end to end once its fill amount reaches 1. It starts at 0, which shows an empty track.
    Place(MakeImage(panel, "Track"), UiAnchor::Center, {0, -20}, {600, 28}).color = {0.2f, 0.2f, 0.25f, 1};
    loader.loadingBar = &Place(MakeImage(panel, "Bar"), UiAnchor::Center, {0, -20}, {600, 28});
    loader.loadingBar->color = UiColors::Gold;
    loader.loadingBar->SetFillAmount(0);
    return &panel;
}

// Buttons side by side, centred on the panel's middle line `y` units above it.
void PlaceRow(const std::vector<Button*>& buttons, const std::vector<std::string>& labels, float y, Vec2 size,
              float gap, float x = 0) {
    // There is one gap fewer than there are buttons, hence the subtraction at the end. Three
    // buttons 220 wide with a gap of 20 give 3 * 240 - 20 = 700, so the left edges fall at -350,
    // -110 and 130 and the centres at -240, 0 and 240. The labels are matched to the buttons by
    // index, so the list needs at least one label for each button.
    const float width = static_cast<float>(buttons.size()) * (size.x + gap) - gap;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const float left = x - width / 2 + static_cast<float>(i) * (size.x + gap);
        Label(Place(*buttons[i], UiAnchor::Center, {left + size.x / 2, y}, size), labels[i], 24);
    }
}

// The light in a toggle's corner that shows it is on; `lit` as the setting stands when the level starts.
GameObject& OnLight(Button& button, bool lit) {
    // The light's active state carries the on/off meaning, so whoever holds the returned object
    // shows the setting by switching it active or inactive, without touching the button.
    GameObject& light = Panel(button.gameObject(), "Glow", lit);
    Place(light, UiAnchor::TopRight, {-8, -8}, {16, 16});
    Image& dot = light.AddComponent<Image>();
    dot.sprite = Sprite::Get("dot");
    dot.color = {0.4f, 1, 0.4f, 1};
    return light;
}

// Builds the pause, fail and level-complete panels and the mission-complete notice, and stores
// each in the game manager. The buttons are bound to the manager's methods by reference, so the
// manager must outlive them. The sound manager has to be in gm before this runs, or the volume
// slider is left without its knob.
void BuildEndPanels(GameObject& canvas, GameManager_KVR& gm) {
    GameObject& pause = MakeModal(canvas, "PausePanel", {860, 560});
    Place(MakeText(pause, "Title", "Paused"), UiAnchor::Center, {0, 235}, {400, 60}).fontSize = 44;
    PlaceRow({&MakeButton(pause, "Resume", CallOn(gm, &GameManager_KVR::Resumebtn)),
              &MakeButton(pause, "Restart", CallOn(gm, &GameManager_KVR::Restartbtn)),
              &MakeButton(pause, "Home", CallOn(gm, &GameManager_KVR::Homebtn))},
             {"RESUME", "RESTART", "HOME"}, 160, {220, 64}, 20);
    // The button is looked up by the name it was made with a few lines above, so the two strings
    // have to stay equal. The same holds for the other Find calls in this function.
    Face(*pause.Find("Resume")->GetComponent<Button>(), UiColors::Accept);
    GameObject& settings = Panel(pause, "Settings", true);
    Button& sound = MakeButton(settings, "Sound", CallOn(gm, &GameManager_KVR::Soundon_off));
    Button& music = MakeButton(settings, "Music", CallOn(gm, &GameManager_KVR::Musicon_off));
    // The row is shifted 180 to the left to leave room for the volume slider. Two buttons of 150
    // with a gap of 16 take 316, so the row runs from -338 to -22, while the slider, 300 wide
    // around 200, runs from 50 to 350.
    PlaceRow({&sound, &music}, {"SOUND", "MUSIC"}, 70, {150, 52}, 16, -180);
    // Both toggles start on, as the controller's states do.
    gm.sound_on_icon = &OnLight(sound, true);
    gm.music_on_icon = &OnLight(music, true);
    Place(MakeText(settings, "VolumeLabel", "Music volume"), UiAnchor::Center, {200, 100}, {300, 28}).fontSize = 20;
    GameObject& volume = Panel(settings, "MusicVolume", true);
    Place(volume, UiAnchor::Center, {200, 70}, {300, 30});
    gm.music_slider = &volume.AddComponent<Slider>();
    // The knob needs both ends of the binding, the slider and the music source, so it is added
    // only when the sound manager and its source exist. Without them the slider is still built and
    // stored.
    if (gm._sfxManager && gm._sfxManager->bgSource)
        volume.AddComponent<MusicVolumeKnob>().Bind(*gm.music_slider, *gm._sfxManager->bgSource);
    std::vector<Button*> graphics;
    for (int i = 0; i < 4; ++i) {
        Button& button = MakeButton(settings, "Graphics" + std::to_string(i),
                                    CallOn(gm, &GameManager_KVR::Graphics_Control, i));
        // The lights are pushed in button order, so light i belongs to the quality number i that
        // the button passes to Graphics_Control. As each i is compared with one current value, at
        // most one light starts lit.
        gm.graphics_glow.push_back(&OnLight(button, i == GameSetting_Script::GraphicsInEffect()));
        graphics.push_back(&button);
    }
    PlaceRow(graphics, {"LOW", "MEDIUM", "HIGH", "ULTRA"}, 0, {150, 52}, 16);
    std::vector<Button*> steering;
    for (int i = 0; i < 2; ++i) {
        Button& button = MakeButton(settings, "Steering" + std::to_string(i),
                                    CallOn(gm, &GameManager_KVR::ChangeControll_inPause, i));
        // Button 0 sets the steering wheel, button 1 the arrow buttons.
        const MobileSteering mode = i == 0 ? MobileSteering::Wheel : MobileSteering::Buttons;
        // The index has to mean the same thing here as in the call ChangeControll_inPause
        // receives, because this light is what tells the player which steering is active when the
        // level starts.
        gm.controlls_glow.push_back(&OnLight(button, CarController::mobileSteering() == mode));
        steering.push_back(&button);
    }
    PlaceRow(steering, {"STEER: WHEEL", "STEER: ARROWS"}, -70, {230, 52}, 16);
    GameObject& weather = Panel(pause, "Weather", true);
    PlaceRow({&MakeButton(weather, "Day", CallOn(gm, &GameManager_KVR::Daybtn_Ad)),
              &MakeButton(weather, "Rain", CallOn(gm, &GameManager_KVR::Rainbtn_Ad)),
              &MakeButton(weather, "Night", CallOn(gm, &GameManager_KVR::Nightbtn_Ad)),
              &MakeButton(weather, "Snow", CallOn(gm, &GameManager_KVR::Snowbtn_Ad))},
             {"DAY", "RAIN", "NIGHT", "SNOW"}, -150, {150, 52}, 16);
    gm.pausePanel = &pause;

    GameObject& fail = MakeModal(canvas, "FailPanel", {600, 320});
    Place(MakeText(fail, "Title", "Level failed"), UiAnchor::Center, {0, 90}, {500, 70}).fontSize = 48;
    PlaceRow({&MakeButton(fail, "Restart", CallOn(gm, &GameManager_KVR::Restartbtn)),
              &MakeButton(fail, "Home", CallOn(gm, &GameManager_KVR::Homebtn))},
             {"RESTART", "HOME"}, -70, {220, 70}, 30);
    gm.failPanel = &fail;

    GameObject& complete = MakeModal(canvas, "CompletePanel", {820, 560});
    Place(MakeText(complete, "Title", "Level complete"), UiAnchor::Center, {0, 225}, {600, 70}).fontSize = 50;
    // The text is left empty here, as are the bonus and the total; the reward line alone starts
    // with a value, 0.
    gm.levelcoins_val = &Place(MakeText(complete, "LevelCoins"), UiAnchor::Center, {0, 150}, {600, 40});
    gm.levelcoins_val1 = &Place(MakeText(complete, "Reward", "0"), UiAnchor::Center, {0, 85}, {400, 70});
    gm.levelcoins_val1->fontSize = 56;
    gm.levelcoins_val1->color = {1, 0.85f, 0.3f, 1};
    Place(MakeImage(complete, "Coin"), UiAnchor::Center, {-170, 85}, {56, 56}).sprite = Sprite::Get("coin");
    gm.levelbonus_val = &Place(MakeText(complete, "Bonus"), UiAnchor::Center, {0, 25}, {600, 40});
    gm.totalReward_val = &Place(MakeText(complete, "Total"), UiAnchor::Center, {0, -20}, {600, 40});
    PlaceRow({&MakeButton(complete, "Collect", CallOn(gm, &GameManager_KVR::CollectReward)),
              &MakeButton(complete, "Claim", CallOn(gm, &GameManager_KVR::plaCompanel)),
              &MakeButton(complete, "DoubleReward", CallOn(gm, &GameManager_KVR::DoubleRewardComPanel))},
             {"COLLECT", "CLAIM", "DOUBLE REWARD"}, -110, {240, 64}, 20);
    // Holds the two ways to take the plain reward, Collect first and Claim second. The
    // double-reward button is left out of the list, so code that walks the list does not reach it.
    gm.rewardButtons = {complete.Find("Collect")->GetComponent<Button>(),
                        complete.Find("Claim")->GetComponent<Button>()};
    Face(*complete.Find("DoubleReward")->GetComponent<Button>(), UiColors::Gold);
    // Pressable once a rewarded ad is ready to play.
    complete.Find("DoubleReward")->AddComponent<RewardReadyCheck>();
    PlaceRow({&MakeButton(complete, "Next", CallOn(gm, &GameManager_KVR::Nextbtn)),
              &MakeButton(complete, "Restart", CallOn(gm, &GameManager_KVR::Restartbtn)),
              &MakeButton(complete, "Home", CallOn(gm, &GameManager_KVR::Homebtn))},
             {"NEXT", "RESTART", "HOME"}, -200, {240, 64}, 20);
    Face(*complete.Find("Next")->GetComponent<Button>(), UiColors::Accept);
    gm.completePanel = &complete;
    GameObject& missionComplete = Panel(canvas, "MissionComplete", false);
    // Stands at the same place as the fail notice, 120 above the centre, so the two would overlap
    // if both were shown at once.
    Place(missionComplete, UiAnchor::Center, {0, 120}, {600, 90});
    Backing(missionComplete, {0.1f, 0.5f, 0.2f, 0.9f});
    MakeText(missionComplete, "Text", "Mission complete!").fontSize = 44;
    gm.missionCom = &missionComplete;
}

// Builds the single-line objective panel, the three how-to-play pages, the start offer, the cash
// notice and the vehicle reset panel. The level script is needed as well as the game manager,
// because the Start button on the last page calls both.
void BuildObjectivePanels(GameObject& canvas, GameManager_KVR& gm, Level_KVR& level) {
    GameObject& oneLine = MakeModal(canvas, "ObjectivePanel", {680, 300});
    Place(MakeText(oneLine, "Heading", "Objective"), UiAnchor::Center, {0, 105}, {600, 50}).fontSize = 36;
    gm.objectivetxt = &Place(MakeText(oneLine, "Text"), UiAnchor::Center, {0, 20}, {620, 110});
    gm.objectivetxt->fontSize = 28;
    Label(Place(MakeButton(oneLine, "Close", CallOn(gm, &GameManager_KVR::CloseObjectivePanel)),
                UiAnchor::Center, {0, -100}, {220, 64}),
          "OK");
    gm.ObjectivePanle = &oneLine;

    GameObject& pages = MakeModal(canvas, "ObjectivePanelNew", {720, 380});
    static const char* const kHowToPlay[] = {
        "Get on a vehicle and the phone rings with a food order. Accept it before its ring runs out.",
        "At the restaurant get off, walk into the glowing zone and take the food, then put it in the van "
        "or the bag.",
        "Follow the green route on the map to the customer, take the food out and hand it over for cash "
        "and a star."};
    // The pages are stored in reading order and only page 0 starts active. The count of 3 is tied
    // to the array of texts above, to the 1/3 in the counter and to the index 2 used for the Start
    // button, so adding a page means changing all of them.
    for (int i = 0; i < 3; ++i) {
        GameObject& page = Panel(pages, "Page" + std::to_string(i), i == 0);
        Place(MakeText(page, "Text", kHowToPlay[i]), UiAnchor::Center, {0, 50}, {660, 180}).fontSize = 28;
        gm.allobjects.push_back(&page);
    }
    gm.counter = &Place(MakeText(pages, "Counter", "1/3"), UiAnchor::Center, {0, 160}, {200, 40});
    // Next belongs to the panel, not to a page, so it stays while the pages change. Start is a
    // child of the third page and therefore shows only together with it.
    Label(Place(MakeButton(pages, "Next", CallOn(gm, &GameManager_KVR::Objective_New)), UiAnchor::Center,
                {0, -130}, {220, 64}),
          "NEXT");
    // Closing the last page brings the mission markers of the open city back.
    Button& start = MakeButton(*gm.allobjects[2], "Start", CallOn(gm, &GameManager_KVR::Objective_New));
    // This adds a second call to the same click: one press of Start goes to Objective_New on the
    // game manager and to the level script.
    start.onClick.AddListener(CallOn(level, &Level_KVR::CalltoMissionTrigger));
    // Start reaches from 130 to 350 across and Next from -110 to 110, so the two stand side by
    // side on the last page.
    Label(Face(Place(start, UiAnchor::Center, {240, -130}, {220, 64}), UiColors::Accept), "START");
    gm.objectivePanel_New = &pages;

    GameObject& offer = MakeModal(canvas, "StartMissionPanel", {600, 280});
    Place(MakeText(offer, "Question", "Start the mission now?"), UiAnchor::Center, {0, 60}, {540, 60})
        .fontSize = 34;
    PlaceRow({&MakeButton(offer, "StartNow", CallOn(gm, &GameManager_KVR::Yesbtn)),
              &MakeButton(offer, "Later", CallOn(gm, &GameManager_KVR::Laterbtn))},
             {"START NOW", "LATER"}, -60, {220, 64}, 30);
    gm.startMissionPanel = &offer;

    GameObject& insufficient = MakeModal(canvas, "InsufficientPanel", {520, 240});
    Place(MakeText(insufficient, "Message", "Not enough cash"), UiAnchor::Center, {0, 40}, {460, 60}).fontSize =
        34;
    // The handler captures a Ref and tests it before use, so a press does nothing when the object
    // is gone. Closing this panel takes no controller; the handler switches the panel off
    // directly.
    Ref<GameObject> insufficientRef = &insufficient;
    Label(Place(MakeButton(insufficient, "Close",
                           [insufficientRef] {
                               if (insufficientRef) insufficientRef->SetActive(false);
                           }),
                UiAnchor::Center, {0, -60}, {200, 60}),
          "OK");
    gm.InsufficientPanel = &insufficient;
    // The van overlay's reset offer; the player rig puts its choices on it.
    GameObject& resetVehicle = MakeModal(canvas, "ResetVehiclePanel", {580, 320});
    Place(MakeText(resetVehicle, "Text", "Van stuck? Start the level again"), UiAnchor::Center, {0, 100},
          {520, 60})
        .fontSize = 30;
    gm.resetbusPanel = &resetVehicle;
}

// Adds the level's on-screen buttons, the counter, the objective line and the music player. They
// go under the HUD group, whereas the panels above are placed straight on the canvas. The sound
// manager must already hold its sprites when this runs.
void BuildHudPieces(GameplayBuild& build, GameManager_KVR& gm, Level_KVR& level, Sfx_Manager_KVR& sfx) {
    GameObject& hud = *build.hudGroup;
    Icon(Place(MakeButton(hud, "Pause", CallOn(gm, &GameManager_KVR::Pausebtn)), UiAnchor::TopRight, {-20, -20},
               {72, 72}),
         "pause");
    Icon(Place(MakeButton(hud, "Horn", CallOn(gm, &GameManager_KVR::PlayHorn)), UiAnchor::BottomRight,
               {-20, 208}, {110, 52}),
         "horn");
    Icon(Place(MakeButton(hud, "FastForward", CallOn(gm, &GameManager_KVR::PassengerSpeed)), UiAnchor::TopRight,
               {-20, -104}, {56, 56}),
         "fast_forward");
    // Sits 64 units to the left of the fast-forward button: 56 for that button's width and 8 for
    // the gap.
    Label(Place(MakeButton(hud, "NormalSpeed", CallOn(gm, &GameManager_KVR::ResetPassengerSpeed)),
                UiAnchor::TopRight, {-84, -104}, {56, 56}),
          "x1");
    Icon(Place(MakeButton(hud, "ObjectiveInfo", CallOn(gm, &GameManager_KVR::OpenObjectivePanel)),
               UiAnchor::TopRight, {-188, -20}, {72, 72}),
         "info");
    // Centred 190 to the right of the middle, the counter begins at 110, clear of the countdown,
    // whose right edge is at 80.
    gm.killtext = &Place(MakeText(hud, "Counter"), UiAnchor::Top, {190, -16}, {160, 52});
    gm.killtext->fontSize = 30;
    // The objective line, under the countdown at the top of the screen. It stands
    // from the start, empty until the first stop gives it its words.
    GameObject& task = Panel(hud, "TaskObjective", true);
    // Narrow enough to leave the info button and the fuel bar clear on a 4:3 screen too.
    Place(task, UiAnchor::Top, {0, -kObjectiveLineTop}, {440, 46});
    // The level script gets both the panel and the text inside it, so it can change the words and
    // can show or hide the whole line.
    level.task_objective = &task;
    level.task_des = &MakeText(task, "Text");
    level.task_des->fontSize = 24;

    GameObject& music = Panel(hud, "MusicPlayer", true);
    // Three buttons of 48 in a width of 168 leave 24 units over, so the left, centre and right
    // buttons have 12 between them.
    Place(music, UiAnchor::TopLeft, {20, -132}, {168, 48});
    Icon(Place(MakeButton(music, "Previous", CallOn(sfx, &Sfx_Manager_KVR::leftbtnMusic)), UiAnchor::Left,
               {0, 0}, {48, 48}),
         "arrow_left");
    Icon(Place(MakeButton(music, "Next", CallOn(sfx, &Sfx_Manager_KVR::rightbtnMusic)), UiAnchor::Right, {0, 0},
               {48, 48}),
         "arrow_right");
    Button& playPause = MakeButton(music, "PlayPause", CallOn(sfx, &Sfx_Manager_KVR::Pause_ResumePlayer));
    Place(playPause, UiAnchor::Center, {0, 0}, {48, 48});
    // The sound manager keeps the button's Image, not the button, since swapping the sprite is how
    // the button shows its state. It starts on the music_playing sprite, in keeping with music
    // that plays on awake.
    sfx.pause_resumebtn = playPause.GetComponent<Image>();
    sfx.pause_resumebtn->sprite = sfx.resumeimg;
}

// The text, its backing, the Timer and the tick source all live on one object, so they are
// switched on and off together. The Timer is given the text and the source here, and the caller
// stores the Timer in both gm and the build struct.
Timer& BuildTimer(GameObject& hud) {
    Text& text = MakeText(hud, "Timer", "00:00");
    Place(text, UiAnchor::Top, {0, -kTimerTop}, {160, kTimerHeight}).fontSize = 36;
    Backing(text.gameObject());
    auto& timer = text.gameObject().AddComponent<Timer>();
    timer.timerText = &text;
    auto& tick = text.gameObject().AddComponent<AudioSource>();
    tick.clip = AudioClip::Get("clock_tick", 1);
    timer.audioSource = &tick;
    return timer;
}

// Appends one countdown and one objective text per level, so the two lists stay the same length
// and share the level index. If the levels value is not an array, both lists are left as they
// were.
void ReadLevelTexts(const nlohmann::json& levels, GameManager_KVR& gm) {
    if (!levels.is_array()) return;
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string where = "levels.json levels[" + std::to_string(i) + "]";
        // The fallback is 60 and the limits are 1 and 86400. The where text names the entry being
        // read, for example levels.json levels[2] for the third level.
        gm.levelTimer_value.push_back(ContentData::Number(levels[i], "countdown", 60, 1, 86400, where));
        gm.allObjectives.push_back(ContentData::Words(levels[i], "objective"));
    }
}
}  // namespace

// Creates the mission controllers and everything they point at, then publishes them in the build
// struct. The root, the HUD canvas, the HUD group and the parsed level data must be filled in
// beforehand, as all four are used without a check.
void BuildMissionRig(GameplayBuild& build) {
    GameObject& mission = GameObject::Create("Mission", build.root.get());
    // A missing levels key gives an empty array. The level data itself has to be a JSON object,
    // because value throws when it is called on another type.
    const nlohmann::json levels = build.levels.value("levels", nlohmann::json::array());
    // The level script starts first, so the controller's countdown length is
    // read for the level the script has just chosen.
    auto& level = GameObject::Create("Levels", build.root.get()).AddComponent<Level_KVR>();
    auto& gm = mission.AddComponent<GameManager_KVR>();
    // The type is tested before size is used, because a JSON object would report its number of
    // members and a string would report 1. Anything but an array counts as no levels, which
    // matches the early return in ReadLevelTexts.
    Sfx_Manager_KVR& sfx = BuildSound(*build.root, levels.is_array() ? levels.size() : 0);
    Vfx_Manager_KVR& vfx = BuildEffects(build, mission);
    auto& events = GameObject::Create("CutSceneEvents", &mission).AddComponent<EventTrigger_Handler>();
    // Has to come before BuildEndPanels, which reads the music source through this field to bind
    // the volume slider.
    gm._sfxManager = &sfx;
    ReadLevelTexts(levels, gm);
    BuildWeather(build, gm);

    GameObject& canvas = *build.hudCanvas;
    BuildEndPanels(canvas, gm);
    BuildObjectivePanels(canvas, gm, level);
    BuildHudPieces(build, gm, level, sfx);
    gm.loading_GP = MakeLoadingPanel(canvas, "LoadingGameplay", "Gameplay");
    gm.loading_MM = MakeLoadingPanel(canvas, "LoadingMenu", kMenuScene);
    gm._timer = &BuildTimer(*build.hudGroup);

    // The build struct is filled only after the wiring is complete, so a builder that picks up a
    // controller from it finds the fields set above already in place.
    build.gameManager = &gm;
    build.vfxManager = &vfx;
    build.sfxManager = &sfx;
    build.levelScript = &level;
    build.timer = gm._timer;
    build.eventTriggers = &events;
}
