#include "content/MissionRig.h"

#include <memory>
#include <string>
#include <vector>

#include "ambience/LightningFlash.h"
#include "content/ContentData.h"
#include "content/GameplayBuild.h"
#include "content/SceneCalls.h"
#include "content/UiFactory.h"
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

using UiFactory::MakeButton;
using UiFactory::MakeImage;
using UiFactory::MakeText;
using UiFactory::Panel;

namespace {
constexpr int kMusicTracks = 5;
constexpr int kVoiceOvers = 5;
const char* const kMenuScene = "MainMenu";

AudioSource& MakeSource(GameObject& parent, const std::string& name, const AudioClip* clip, bool loop) {
    auto& source = GameObject::Create(name, &parent).AddComponent<AudioSource>();
    source.clip = clip;
    source.loop = loop;
    return source;
}

Sfx_Manager_KVR& BuildSound(GameObject& root, size_t levelCount) {
    GameObject& sound = GameObject::Create("Sound", &root);
    auto& sfx = sound.AddComponent<Sfx_Manager_KVR>();
    for (int i = 0; i < kMusicTracks; ++i)
        sfx.allbgm.push_back(AudioClip::Get("music_" + std::to_string(i), 120));
    AudioSource& music = MakeSource(sound, "Music", sfx.allbgm[0], true);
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
    for (size_t i = 0; i < levelCount; ++i)
        sfx.objective.push_back(AudioClip::Get("objective_" + std::to_string(i), 4));
    sfx.allDeliverClip = {AudioClip::Get("delivered", 2)};
    sfx.pauseimg = Sprite::Get("music_paused");
    sfx.resumeimg = Sprite::Get("music_playing");
    return sfx;
}

Ref<GameObject> MakeEffect(GameObject& parent, const std::string& name, float duration) {
    GameObject& effect = GameObject::Create(name, &parent);
    effect.AddComponent<ParticleEffect>().duration = duration;
    effect.SetActive(false);
    return &effect;
}

Vfx_Manager_KVR& BuildEffects(GameplayBuild& build, GameObject& mission) {
    auto& vfx = mission.AddComponent<Vfx_Manager_KVR>();
    GameObject& effects = GameObject::Create("Effects", build.root.get());
    vfx.confettiParticle = MakeEffect(effects, "Confetti", 3);
    vfx.coinBlastParticle = MakeEffect(effects, "CoinBlast", 1);
    vfx.CP_Particle = MakeEffect(effects, "CheckpointSparkle", 1);

    GameObject& canvas = *build.hudCanvas;
    vfx.uperlowerbarPanel = &Panel(canvas, "LetterboxBars", true).AddComponent<Animator>();
    vfx.faidinPanel_Cs = &Panel(canvas, "CutSceneFade", false);
    GameObject& failNotice = Panel(canvas, "FailNotification", false);
    MakeText(failNotice, "Message", "Mission failed");
    vfx.FailNotificationPanel = &failNotice;
    GameObject& loading = Panel(canvas, "ChangeControlLoading", false);
    vfx.changeControlLoading = &loading;
    vfx.changeControl_notify = &MakeText(loading, "Notify");
    return vfx;
}

void BuildWeather(GameplayBuild& build, GameManager_KVR& manager) {
    GameObject& weather = GameObject::Create("Weather", build.root.get());
    GameObject& sun = GameObject::Create("Sun", &weather);
    sun.transform().SetRotation(EulerDegrees(50, -30, 0));
    manager.directionlight = &sun.AddComponent<Light>();
    GameObject& lightning = GameObject::Create("Lightning", &weather);
    auto& flash = lightning.AddComponent<LightningFlash>();
    flash.lightningLight = &GameObject::Create("Flash", &lightning).AddComponent<Light>();
    flash.lightningLight->intensity = 4;
    lightning.SetActive(false);
    manager._lightflash = &flash;
    manager.skyboxday = std::make_shared<Material>(Material{"SkyDay"});
    manager.skyboxnight = std::make_shared<Material>(Material{"SkyNight"});
    manager.skyboxrian = std::make_shared<Material>(Material{"SkyRain"});
    RenderSettings::SetFog(true);
    RenderSettings::SetSkybox(manager.skyboxday);
    RenderSettings::SetFogDensity(manager.dayFogDensity);
}

// One loading panel per way out of the level; each carries the scene loader.
Ref<GameObject> MakeLoadingPanel(GameObject& canvas, const std::string& name, const std::string& scene) {
    GameObject& panel = Panel(canvas, name, false);
    auto& loader = panel.AddComponent<Splash_Script>();
    loader.sceneName = scene;
    loader.loadingBar = &MakeImage(panel, "Bar");
    loader.loadingBar->SetFillAmount(0);
    return &panel;
}

void BuildEndPanels(GameObject& canvas, GameManager_KVR& gm) {
    GameObject& pause = Panel(canvas, "PausePanel", false);
    MakeButton(pause, "Resume", CallOn(gm, &GameManager_KVR::Resumebtn));
    MakeButton(pause, "Restart", CallOn(gm, &GameManager_KVR::Restartbtn));
    MakeButton(pause, "Home", CallOn(gm, &GameManager_KVR::Homebtn));
    GameObject& settings = Panel(pause, "Settings", true);
    gm.sound_on_icon =
        &Panel(MakeButton(settings, "Sound", CallOn(gm, &GameManager_KVR::Soundon_off)).gameObject(),
               "OnIcon", true);
    gm.music_on_icon =
        &Panel(MakeButton(settings, "Music", CallOn(gm, &GameManager_KVR::Musicon_off)).gameObject(),
               "OnIcon", true);
    gm.music_slider = &Panel(settings, "MusicVolume", true).AddComponent<Slider>();
    for (int i = 0; i < 4; ++i) {
        Button& button = MakeButton(settings, "Graphics" + std::to_string(i),
                                    CallOn(gm, &GameManager_KVR::Graphics_Control, i));
        gm.graphics_glow.push_back(&Panel(button.gameObject(), "Glow", false));
    }
    for (int i = 0; i < 2; ++i) {
        Button& button = MakeButton(settings, "Steering" + std::to_string(i),
                                    CallOn(gm, &GameManager_KVR::ChangeControll_inPause, i));
        gm.controlls_glow.push_back(&Panel(button.gameObject(), "Glow", false));
    }
    GameObject& weather = Panel(pause, "Weather", true);
    MakeButton(weather, "Day", CallOn(gm, &GameManager_KVR::Daybtn_Ad));
    MakeButton(weather, "Rain", CallOn(gm, &GameManager_KVR::Rainbtn_Ad));
    MakeButton(weather, "Night", CallOn(gm, &GameManager_KVR::Nightbtn_Ad));
    MakeButton(weather, "Snow", CallOn(gm, &GameManager_KVR::Snowbtn_Ad));
    gm.pausePanel = &pause;

    GameObject& fail = Panel(canvas, "FailPanel", false);
    MakeText(fail, "Title", "Level failed");
    MakeButton(fail, "Restart", CallOn(gm, &GameManager_KVR::Restartbtn));
    MakeButton(fail, "Home", CallOn(gm, &GameManager_KVR::Homebtn));
    gm.failPanel = &fail;

    GameObject& complete = Panel(canvas, "CompletePanel", false);
    MakeText(complete, "Title", "Level complete");
    gm.levelcoins_val = &MakeText(complete, "LevelCoins");
    gm.levelcoins_val1 = &MakeText(complete, "Reward", "0");
    gm.levelbonus_val = &MakeText(complete, "Bonus");
    gm.totalReward_val = &MakeText(complete, "Total");
    MakeButton(complete, "Collect", CallOn(gm, &GameManager_KVR::CollectReward));
    MakeButton(complete, "Claim", CallOn(gm, &GameManager_KVR::plaCompanel));
    MakeButton(complete, "DoubleReward", CallOn(gm, &GameManager_KVR::DoubleRewardComPanel));
    MakeButton(complete, "Next", CallOn(gm, &GameManager_KVR::Nextbtn));
    MakeButton(complete, "Restart", CallOn(gm, &GameManager_KVR::Restartbtn));
    MakeButton(complete, "Home", CallOn(gm, &GameManager_KVR::Homebtn));
    gm.completePanel = &complete;
    gm.missionCom = &Panel(canvas, "MissionComplete", false);
}

void BuildObjectivePanels(GameObject& canvas, GameManager_KVR& gm, Level_KVR& level) {
    GameObject& oneLine = Panel(canvas, "ObjectivePanel", false);
    gm.objectivetxt = &MakeText(oneLine, "Text");
    MakeButton(oneLine, "Close", CallOn(gm, &GameManager_KVR::CloseObjectivePanel));
    gm.ObjectivePanle = &oneLine;

    GameObject& pages = Panel(canvas, "ObjectivePanelNew", false);
    for (int i = 0; i < 3; ++i) {
        GameObject& page = Panel(pages, "Page" + std::to_string(i), i == 0);
        MakeText(page, "Text");
        gm.allobjects.push_back(&page);
    }
    gm.counter = &MakeText(pages, "Counter", "1/3");
    MakeButton(pages, "Next", CallOn(gm, &GameManager_KVR::Objective_New));
    // Closing the last page brings the mission markers of the open city back.
    MakeButton(*gm.allobjects[2], "Start", CallOn(gm, &GameManager_KVR::Objective_New))
        .onClick.AddListener(CallOn(level, &Level_KVR::CalltoMissionTrigger));
    gm.objectivePanel_New = &pages;

    GameObject& offer = Panel(canvas, "StartMissionPanel", false);
    MakeButton(offer, "StartNow", CallOn(gm, &GameManager_KVR::Yesbtn));
    MakeButton(offer, "Later", CallOn(gm, &GameManager_KVR::Laterbtn));
    gm.startMissionPanel = &offer;

    GameObject& insufficient = Panel(canvas, "InsufficientPanel", false);
    MakeText(insufficient, "Message", "Not enough cash");
    Ref<GameObject> insufficientRef = &insufficient;
    MakeButton(insufficient, "Close", [insufficientRef] {
        if (insufficientRef) insufficientRef->SetActive(false);
    });
    gm.InsufficientPanel = &insufficient;
    gm.resetbusPanel = &Panel(canvas, "ResetVehiclePanel", false);
}

void BuildHudPieces(GameplayBuild& build, GameManager_KVR& gm, Level_KVR& level, Sfx_Manager_KVR& sfx) {
    GameObject& hud = *build.hudGroup;
    MakeButton(hud, "Pause", CallOn(gm, &GameManager_KVR::Pausebtn));
    MakeButton(hud, "Horn", CallOn(gm, &GameManager_KVR::PlayHorn));
    MakeButton(hud, "FastForward", CallOn(gm, &GameManager_KVR::PassengerSpeed));
    MakeButton(hud, "NormalSpeed", CallOn(gm, &GameManager_KVR::ResetPassengerSpeed));
    MakeButton(hud, "ObjectiveInfo", CallOn(gm, &GameManager_KVR::OpenObjectivePanel));
    gm.killtext = &MakeText(hud, "Counter");
    GameObject& task = Panel(hud, "TaskObjective", false);
    level.task_objective = &task;
    level.task_des = &MakeText(task, "Text");

    GameObject& music = Panel(hud, "MusicPlayer", true);
    MakeButton(music, "Previous", CallOn(sfx, &Sfx_Manager_KVR::leftbtnMusic));
    MakeButton(music, "Next", CallOn(sfx, &Sfx_Manager_KVR::rightbtnMusic));
    Button& playPause = MakeButton(music, "PlayPause", CallOn(sfx, &Sfx_Manager_KVR::Pause_ResumePlayer));
    sfx.pause_resumebtn = playPause.GetComponent<Image>();
    sfx.pause_resumebtn->sprite = sfx.resumeimg;
}

Timer& BuildTimer(GameObject& hud) {
    Text& text = MakeText(hud, "Timer", "00:00");
    auto& timer = text.gameObject().AddComponent<Timer>();
    timer.timerText = &text;
    auto& tick = text.gameObject().AddComponent<AudioSource>();
    tick.clip = AudioClip::Get("clock_tick", 1);
    timer.audioSource = &tick;
    return timer;
}

void ReadLevelTexts(const nlohmann::json& levels, GameManager_KVR& gm) {
    if (!levels.is_array()) return;
    for (const auto& entry : levels) {
        gm.levelTimer_value.push_back(ContentData::Number(entry, "countdown", 60));
        gm.allObjectives.push_back(ContentData::Words(entry, "objective"));
    }
}
}  // namespace

void BuildMissionRig(GameplayBuild& build) {
    GameObject& mission = GameObject::Create("Mission", build.root.get());
    const nlohmann::json levels = build.levels.value("levels", nlohmann::json::array());
    // The level script starts first, so the controller's countdown length is
    // read for the level the script has just chosen.
    auto& level = GameObject::Create("Levels", build.root.get()).AddComponent<Level_KVR>();
    auto& gm = mission.AddComponent<GameManager_KVR>();
    Sfx_Manager_KVR& sfx = BuildSound(*build.root, levels.is_array() ? levels.size() : 0);
    Vfx_Manager_KVR& vfx = BuildEffects(build, mission);
    auto& events = GameObject::Create("CutSceneEvents", &mission).AddComponent<EventTrigger_Handler>();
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

    build.gameManager = &gm;
    build.vfxManager = &vfx;
    build.sfxManager = &sfx;
    build.levelScript = &level;
    build.timer = gm._timer;
    build.eventTriggers = &events;
}
