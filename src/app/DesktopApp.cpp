#include "app/DesktopApp.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "app/ControlMap.h"
#include "app/DesktopControls.h"
#include "app/FrameStats.h"
#include "app/FrameTrace.h"
#include "app/GameStart.h"
#include "app/HeadlessApp.h"
#include "app/InputTape.h"
#include "app/KeyCaps.h"
#include "app/MenuFocus.h"
#include "content/GameSounds.h"
#include "frontend/GameSetting_Script.h"
#include "platform/AtomicFile.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ScenarioRunner.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/desktop/AudioDevice.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/HudRenderer.h"
#include "platform/desktop/PngFile.h"
#include "platform/desktop/WorldRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/view/HudLayout.h"
#include "platform/view/HudOcclusion.h"
#include "platform/view/MinimapPicture.h"
#include "platform/view/SceneDrawList.h"
#include "platform/view/ViewCamera.h"
#include "player/PlayerActivate_KVR.h"

namespace {
constexpr float kFirstFrameSeconds = 1.0f / 60.0f;
// A recorded or replayed run steps the same game time every frame, so the
// replay meets the same world at the same frame whatever the machine's pace.
constexpr float kTapeFrameSeconds = 1.0f / 60.0f;
// A replay plays fast: several recorded frames are stepped for each one drawn.
constexpr int kReplayStepsPerDraw = 8;
// Where vsync does nothing (a virtual display), frames would spin as fast as the CPU allows.
constexpr std::chrono::duration<double> kShortestFrame(1.0 / 120);
constexpr auto kBackgroundNap = std::chrono::milliseconds(50);
constexpr float kZoomStep = 1.15f;
// A rider on foot is seen from this much nearer than a vehicle.
constexpr float kOnFootNearness = 0.5f;
// The first frames build shaders and fill caches: they say nothing of how the game runs.
constexpr int kWarmUpFrames = 30;

// How fast the window draws, smoothed so it can be read.
class FpsNote {
  public:
    std::string Text(float frameSeconds) {
        if (frameSeconds > 0) smoothed_ += (frameSeconds - smoothed_) * 0.05f;
        return std::to_string(std::lround(1 / smoothed_)) + " fps";
    }

  private:
    float smoothed_ = 1.0f / 60;
};

bool WentDown(const InputFrame& now, const InputFrame& before, Key key) {
    return now.Down(key) && !before.Down(key);
}

void ViewKeys(const InputFrame& now, const InputFrame& before, ViewCamera& camera, ViewCamera::Mode& chosen) {
    if (WentDown(now, before, Key::C))
        chosen = chosen == ViewCamera::Mode::Overhead ? ViewCamera::Mode::Chase : ViewCamera::Mode::Overhead;
    if (WentDown(now, before, Key::Minus)) camera.Zoom(kZoomStep);
    if (WentDown(now, before, Key::Equals)) camera.Zoom(1 / kZoomStep);
}

// Outside the level no one drives, and the arrows go round the menu's buttons.
bool InMenus() { return !PlayerActivate_KVR::instance; }

void MenuKeys(const InputFrame& now, const InputFrame& before, MenuFocus& focus) {
    if (WentDown(now, before, Key::Left)) focus.Move({-1, 0});
    if (WentDown(now, before, Key::Right)) focus.Move({1, 0});
    if (WentDown(now, before, Key::Up)) focus.Move({0, -1});
    if (WentDown(now, before, Key::Down)) focus.Move({0, 1});
}

// The panels standing on the screen's canvases, for the line a replay ends with.
std::string PanelsUp() {
    std::string names;
    for (const auto& object : Engine::Get().objects()) {
        if (!object || !object->activeInHierarchy() || !object->GetComponent<RectTransform>()) continue;
        const GameObject* canvas = object->parent();
        const bool onCanvas = canvas && canvas->GetComponent<RectTransform>() &&
                              !(canvas->parent() && canvas->parent()->GetComponent<RectTransform>());
        if (!onCanvas) continue;
        names += (names.empty() ? "" : ", ") + object->name;
    }
    return names.empty() ? "none" : names;
}

// The ear stands where the view looks, turned with it: what is on the right of the screen is heard on the right.
void HearFrom(const ViewPose& view) {
    Vec3 ahead = view.target - view.eye;
    ahead.y = 0;
    const Vec3 right = glm::length(ahead) > 0.001f ? glm::normalize(glm::cross(kUp, ahead)) : kRight;
    AudioListener::SetPose(view.target, right);
}

// Opens the window and the GL pieces first: without them nothing of the game runs or saves.
bool OpenDisplay(DesktopWindow& window, WorldRenderer& world, int width, int height) {
    if (!window.Open("Citybite", width, height)) {
        Log::Error("Cannot open the game window: " + window.error());
        return false;
    }
    if (!world.Init()) {
        Log::Error("Cannot draw the world view: the GL shaders did not build");
        return false;
    }
    return true;
}

// The tape to replay, its launch taken over where the command line says nothing.
std::unique_ptr<InputTape> LoadTape(CommandLine& options) {
    const std::optional<std::string> text = AtomicFile::Read(*options.replay);
    if (!text) {
        Log::Error("Cannot read the recorded input " + *options.replay);
        return nullptr;
    }
    std::string error;
    std::optional<InputTape> tape = InputTape::Parse(*text, error);
    if (!tape) {
        Log::Error("Recorded input " + *options.replay + " is damaged: " + error);
        return nullptr;
    }
    if (options.launch.scene.empty()) options.launch.scene = tape->scene;
    if (!options.launch.levelIndex && tape->level) options.launch.levelIndex = *tape->level - 1;
    if (!options.launch.seed) options.launch.seed = tape->seed;
    Log::Info("Replaying " + *options.replay + ": " + std::to_string(tape->changes.size()) + " changes over " +
              std::to_string(tape->endFrame) + " frames");
    return std::make_unique<InputTape>(std::move(*tape));
}
}  // namespace

int DesktopApp::Run(const CommandLine& given) {
    CommandLine options = given;
    GameStart::CatchInterrupts();
    if (!GameStart::OpenDataFolder(options)) return kExitBadInput;
    int exitCode = kExitOk;
    // A script in the window steps whole frames of 1/60 s, as headless, so its waits mean the same.
    std::unique_ptr<ScenarioRunner> runner;
    if (!GameStart::LoadScript(options, runner)) return kExitBadInput;

    std::unique_ptr<InputTape> replay;
    if (options.replay && !(replay = LoadTape(options))) {
        Log::CloseFile();
        return kExitBadInput;
    }
    std::unique_ptr<TapePlayer> player = replay ? std::make_unique<TapePlayer>(*replay) : nullptr;
    std::unique_ptr<InputTape> recording;
    if (options.record) {
        recording = std::make_unique<InputTape>();
        recording->scene = options.launch.scene;
        if (options.launch.levelIndex) recording->level = *options.launch.levelIndex + 1;
        recording->seed = options.launch.seed;
    }
    const bool fixedStep = replay || recording;

    DesktopWindow window;
    WorldRenderer world;
    if (!OpenDisplay(window, world, options.windowWidth, options.windowHeight)) {
        Log::CloseFile();
        return kExitNoDisplay;
    }

    // Sounds are made as the scenes declare their clips, so the maker is in place before the first scene.
    AudioClip::SetSoundMaker(GameSounds::Make);
    AudioDevice audio;
    std::vector<MixVoice> voices;
    if (!audio.Open(options.audioCapture)) exitCode = kExitFailed;

    // A player at the window may follow the menu's links; a scripted, replayed or autopiloted run
    // presses buttons no one asked to open a browser for.
    Device::SetUrlOpenerEnabled(!options.script && !options.replay && !options.launch.autopilot);
    if (!GameStart::Boot(options, " in a window")) {
        audio.Close();
        Log::CloseFile();
        return kExitBadInput;
    }

    Engine& engine = Engine::Get();
    HudRenderer hud;
    ViewCamera camera;
    // The player's choice of view holds in the levels; the menus' title shot is always seen from above.
    ViewCamera::Mode chosenView = options.chaseView ? ViewCamera::Mode::Chase : ViewCamera::Mode::Overhead;
    DesktopControls controls;
    MenuFocus menuFocus;
    FpsNote fps;
    FrameStats frameStats;
    FrameTrace trace(options.frameTrace.has_value());
    InputFrame before;
    int64_t frame = 0;
    bool clickWarned = false;
    double elapsed = 0;
    bool folded = false;
    float frameSeconds = kFirstFrameSeconds;
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        trace.Begin(frame);
        window.PollEvents();
        if (window.closeRequested() || GameStart::interrupted() || engine.quitRequested()) break;
        // Folded away, the game is in the background as a phone app would be: it saves and waits.
        if (window.minimized() != folded) {
            folded = window.minimized();
            audio.SetPaused(folded);
            if (folded)
                engine.SendToBackground();
            else
                engine.SendToForeground();
        }
        if (folded) {
            std::this_thread::sleep_for(kBackgroundNap);
            last = std::chrono::steady_clock::now();
            continue;
        }
        const float step = runner ? kScenarioFrameSeconds : fixedStep ? kTapeFrameSeconds : frameSeconds;
        trace.Mark("events");
        bool scriptOver = false, replayOver = false;
        for (int s = 0; s < (player ? kReplayStepsPerDraw : 1) && !scriptOver; ++s, ++frame) {
            if (player && player->finished(frame)) {
                replayOver = true;
                break;
            }
            // While the player types into a HUD field, the keys are the field's.
            const InputFrame input =
                player ? player->At(frame) : window.uiWantsKeyboard() ? InputFrame{} : window.input();
            if (recording) recording->Record(frame, input, before);
            const DesktopControls::LiveForm form = DesktopControls::FindLiveForm();
            ViewKeys(input, before, camera, chosenView);
            const bool inMenus = InMenus();
            if (inMenus) MenuKeys(input, before, menuFocus);
            controls.PressActions(input, before, form, inMenus ? &menuFocus : nullptr,
                                  Vec2(window.width(), window.height()));
            controls.Apply(ControlMap::Axes(input, form.type == PlayerType::Tps), form);
            before = input;

            scriptOver = runner && engine.frameCount() > 0 && !runner->Advance();
            trace.Mark("input");
            if (!scriptOver) {
                engine.Step(step);
                elapsed += step;
            }
            trace.Mark("step");
        }
        if (replayOver) {
            Log::Info("Replay ended at frame " + std::to_string(frame) + " with these panels up: " + PanelsUp());
            break;
        }

        const DesktopControls::LiveForm watched = DesktopControls::FindLiveForm();
        const GameObject* subject = DesktopControls::ViewSubject(watched);
        const bool onFoot = watched.type == PlayerType::Tps && subject == watched.object;
        camera.Follow(subject, onFoot ? kOnFootNearness : 1);
        camera.mode = InMenus() ? ViewCamera::Mode::Overhead : chosenView;
        const ViewPose view = camera.Frame(step);
        HearFrom(view);
        AudioMixer::Get().CollectVoices(voices);
        audio.Update(voices, frameSeconds);
        trace.Mark("view_audio");

        const SceneDrawList list = SceneDrawList::Collect();
        const Color sky = WorldRenderer::Background(list);
        HudLayout layout =
            HudLayout::Collect({static_cast<float>(window.width()), static_cast<float>(window.height())});
        trace.Mark("collect");
        window.BeginFrame(sky.r, sky.g, sky.b);
        window.ReserveForHud(HudOcclusion::Of(layout).opaque);
        world.quality = RenderQuality::ForChoice(GameSetting_Script::GraphicsInEffect());
        world.Draw(list, view, window.width(), window.height(), Time::time());
        trace.Mark("world");
        const bool inMenus = InMenus();
        if (inMenus) menuFocus.Update(layout);
        KeyCaps::Mark(layout, inMenus ? &menuFocus : nullptr);
        hud.DrawMinimap(MinimapPicture::Collect(), layout);
        trace.Mark("minimap");
        HudRenderer::Actions played = hud.Draw(layout, window.wheelSteps());
        if (!hud.wheelTaken() && window.wheelSteps() != 0)
            camera.Zoom(std::pow(kZoomStep, -window.wheelSteps()));
        hud.DrawCornerNote(fps.Text(frameSeconds), layout);
        window.EndFrame();
        trace.Mark("hud");

        const bool timeUp = scriptOver || (options.seconds && elapsed >= *options.seconds);
        if (timeUp && options.screenshot &&
            !PngFile::Write(*options.screenshot, window.width(), window.height(), window.ReadPixels()))
            exitCode = kExitFailed;
        window.Present();
        trace.Mark("present");
        if (timeUp) break;
        if (recording && !played.empty() && !clickWarned) {
            Log::Warning("A click is not recorded: a replay will not press what the mouse pressed");
            clickWarned = true;
        }
        for (const auto& action : played) action();

        // A recording keeps to the pace its fixed steps stand for; a replay runs as fast as it can.
        const auto shortest = recording ? std::chrono::duration<double>(kTapeFrameSeconds) : kShortestFrame;
        if (std::chrono::steady_clock::now() - last < shortest)
            std::this_thread::sleep_until(last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(shortest));
        const auto now = std::chrono::steady_clock::now();
        frameSeconds = std::chrono::duration<float>(now - last).count();
        last = now;
        if (engine.frameCount() > kWarmUpFrames) frameStats.Add(frameSeconds);
        trace.Mark("wait");
        trace.Count("objects", engine.objects().size());
        trace.Count("log lines", Log::Captured().size());
        trace.Count("meshes drawn", list.meshes.size());
        trace.Count("HUD elements", layout.elements.size());
        trace.Count("meshes uploaded", world.uploads().meshes);
        trace.Count("pictures uploaded", world.uploads().textures);
        trace.End(frameSeconds);
    }
    if (options.frameStats)
        Log::Info("Frame times after the first " + std::to_string(kWarmUpFrames) + " frames: " +
                  frameStats.Summary());
    if (options.frameTrace && !AtomicFile::Write(*options.frameTrace, trace.Text())) exitCode = kExitFailed;
    if (recording) {
        recording->endFrame = frame;
        if (AtomicFile::Write(*options.record, recording->Text()))
            Log::Info("Input recorded to " + *options.record + ": " + std::to_string(recording->changes.size()) +
                      " changes over " + std::to_string(frame) + " frames");
        else
            exitCode = kExitFailed;
    }

    if (runner) runner->Abandon("the window stopped before this step was over");
    if (runner && runner->failed()) {
        Log::Error("Scenario failed: " + runner->failure());
        exitCode = kExitFailed;
    } else if (runner) {
        Log::Info("Scenario " + *options.script + " passed");
    }
    engine.RequestQuit();
    Log::Info("Citybite quit after " + std::to_string(engine.frameCount()) + " frames in the window");
    if (!audio.Close()) exitCode = kExitFailed;
    Engine::Reset();
    Log::CloseFile();
    return exitCode;
}
