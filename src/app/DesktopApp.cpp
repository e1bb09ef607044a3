#include "app/DesktopApp.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "app/DesktopControls.h"
#include "app/FrameStats.h"
#include "app/GameStart.h"
#include "app/HeadlessApp.h"
#include "content/GameSounds.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ScenarioRunner.h"
#include "platform/Scenes.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/desktop/AudioDevice.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/HudRenderer.h"
#include "platform/desktop/PngFile.h"
#include "platform/desktop/WorldRenderer.h"
#include "platform/view/HudLayout.h"
#include "platform/view/MinimapPicture.h"
#include "platform/view/SceneDrawList.h"
#include "platform/view/ViewCamera.h"

namespace {
constexpr float kFirstFrameSeconds = 1.0f / 60.0f;
// Where vsync does nothing (a virtual display), frames would spin as fast as the CPU allows.
constexpr std::chrono::duration<double> kShortestFrame(1.0 / 120);
constexpr auto kBackgroundNap = std::chrono::milliseconds(50);
constexpr float kZoomStep = 1.15f;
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

ControlKeys ReadKeys(const DesktopWindow& window) {
    if (window.uiWantsKeyboard()) return {};
    ControlKeys keys;
    keys.forward = window.IsKeyDown(Key::W) || window.IsKeyDown(Key::Up);
    keys.back = window.IsKeyDown(Key::S) || window.IsKeyDown(Key::Down);
    keys.left = window.IsKeyDown(Key::A) || window.IsKeyDown(Key::Left);
    keys.right = window.IsKeyDown(Key::D) || window.IsKeyDown(Key::Right);
    keys.brake = window.IsKeyDown(Key::Space);
    keys.up = window.IsKeyDown(Key::E) || window.IsKeyDown(Key::R);
    keys.down = window.IsKeyDown(Key::Q) || window.IsKeyDown(Key::F);
    return keys;
}

void ViewKeys(const DesktopWindow& window, ViewCamera& camera) {
    if (window.WasPressed(Key::C)) camera.ToggleMode();
    if (window.WasPressed(Key::Minus)) camera.Zoom(kZoomStep);
    if (window.WasPressed(Key::Equals)) camera.Zoom(1 / kZoomStep);
}

// The ear stands where the view looks, turned with it: what is on the right of the screen is heard on the right.
void HearFrom(const ViewPose& view) {
    Vec3 ahead = view.target - view.eye;
    ahead.y = 0;
    const Vec3 right = glm::length(ahead) > 0.001f ? glm::normalize(glm::cross(kUp, ahead)) : kRight;
    AudioListener::SetPose(view.target, right);
}

// Opens the window and the GL pieces first: without them nothing of the game runs or saves.
bool OpenDisplay(DesktopWindow& window, WorldRenderer& world) {
    if (!window.Open("Citybite", DesktopWindow::kDefaultWidth, DesktopWindow::kDefaultHeight)) {
        Log::Error("Cannot open the game window: " + window.error());
        return false;
    }
    if (!world.Init()) {
        Log::Error("Cannot draw the world view: the GL shaders did not build");
        return false;
    }
    return true;
}
}  // namespace

int DesktopApp::Run(const CommandLine& options) {
    GameStart::CatchInterrupts();
    if (!GameStart::OpenDataFolder(options)) return kExitBadInput;

    int exitCode = kExitOk;
    // A script in the window steps whole frames of 1/60 s, as headless, so its waits mean the same.
    std::unique_ptr<ScenarioRunner> runner;
    if (options.script) {
        ScenarioScript script = ScenarioScript::Load(*options.script);
        for (const auto& error : script.errors) Log::Error(error);
        if (!script.ok()) return kExitBadInput;
        runner = std::make_unique<ScenarioRunner>(std::move(script));
    }

    DesktopWindow window;
    WorldRenderer world;
    if (!OpenDisplay(window, world)) {
        Log::CloseFile();
        return kExitNoDisplay;
    }

    // Sounds are made as the scenes declare their clips, so the maker is in place before the first scene.
    AudioClip::SetSoundMaker(GameSounds::Make);
    AudioDevice audio;
    std::vector<MixVoice> voices;
    if (!audio.Open(options.audioCapture)) exitCode = kExitFailed;

    if (!GameStart::Boot(options, " in a window")) {
        audio.Close();
        Log::CloseFile();
        return kExitBadInput;
    }

    Engine& engine = Engine::Get();
    HudRenderer hud;
    ViewCamera camera;
    DesktopControls controls;
    FpsNote fps;
    FrameStats frameStats;
    double elapsed = 0;
    bool folded = false;
    float frameSeconds = kFirstFrameSeconds;
    auto last = std::chrono::steady_clock::now();
    for (;;) {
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
        // While the player types into a HUD field, the keys are the field's.
        if (!window.uiWantsKeyboard()) {
            if (window.WasPressed(Key::Escape)) DesktopControls::PressPause();
            ViewKeys(window, camera);
        }
        controls.Apply(ReadKeys(window), DesktopControls::FindLiveForm());

        const bool scriptOver = runner && engine.frameCount() > 0 && !runner->Advance();
        const float step = runner ? kScenarioFrameSeconds : frameSeconds;
        if (!scriptOver) {
            engine.Step(step);
            elapsed += step;
        }

        const ViewPose view = camera.Frame();
        HearFrom(view);
        AudioMixer::Get().CollectVoices(voices);
        audio.Update(voices, frameSeconds);

        const SceneDrawList list = SceneDrawList::Collect();
        const Color sky = WorldRenderer::Background(list);
        window.BeginFrame(sky.r, sky.g, sky.b);
        world.quality = RenderQuality::ForChoice(SettingsStore::GetInt("Graphics", 1));
        world.Draw(list, view, window.width(), window.height(), Time::time());
        const HudLayout layout = HudLayout::Collect(
            {static_cast<float>(window.width()), static_cast<float>(window.height())});
        hud.DrawMinimap(MinimapPicture::Collect(), layout);
        HudRenderer::Actions played = hud.Draw(layout, window.wheelSteps());
        if (!hud.wheelTaken() && window.wheelSteps() != 0)
            camera.Zoom(std::pow(kZoomStep, -window.wheelSteps()));
        hud.DrawCornerNote(fps.Text(frameSeconds), layout);
        window.EndFrame();

        const bool timeUp = scriptOver || (options.seconds && elapsed >= *options.seconds);
        if (timeUp && options.screenshot &&
            !PngFile::Write(*options.screenshot, window.width(), window.height(), window.ReadPixels()))
            exitCode = kExitFailed;
        window.Present();
        if (timeUp) break;
        for (const auto& action : played) action();

        if (std::chrono::steady_clock::now() - last < kShortestFrame)
            std::this_thread::sleep_until(last + kShortestFrame);
        const auto now = std::chrono::steady_clock::now();
        frameSeconds = std::chrono::duration<float>(now - last).count();
        last = now;
        if (engine.frameCount() > kWarmUpFrames) frameStats.Add(frameSeconds);
    }
    if (options.frameStats)
        Log::Info("Frame times after the first " + std::to_string(kWarmUpFrames) + " frames: " +
                  frameStats.Summary());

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
