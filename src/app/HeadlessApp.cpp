#include "app/HeadlessApp.h"

#include <cmath>
#include <csignal>
#include <limits>
#include <memory>
#include <random>

#include "content/Autopilot.h"
#include "content/GameContent.h"
#include "core/GameBoot.h"
#include "platform/AppPaths.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/ScenarioRunner.h"
#include "platform/Scenes.h"

namespace {
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

// Ctrl-C or a kill ends the loop at a frame boundary, so the quit still saves.
void CatchInterrupts() {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

uint32_t ChooseSeed(const LaunchOptions& launch) {
    if (launch.seed) return *launch.seed;
    return std::random_device{}();
}
}  // namespace

int HeadlessApp::Run(const CommandLine& options) {
    CatchInterrupts();
    if (options.dataDir) AppPaths::SetDataFolder(*options.dataDir);
    Log::OpenFile(AppPaths::InDataFolder("citybite.log"));

    std::unique_ptr<ScenarioRunner> runner;
    if (options.script) {
        ScenarioScript script = ScenarioScript::Load(*options.script);
        for (const auto& error : script.errors) Log::Error(error);
        if (!script.ok()) return kExitBadInput;
        runner = std::make_unique<ScenarioRunner>(std::move(script));
    }

    LaunchOptions::Current() = options.launch;
    LaunchOptions::Current().seed = ChooseSeed(options.launch);
    Random::Seed(*LaunchOptions::Current().seed);
    Log::Info("Citybite starting; data folder " + AppPaths::persistentDataPath() + ", random seed " +
              std::to_string(*LaunchOptions::Current().seed));

    RegisterGameContent();
    // The autopilot plays in the gameplay scene; it does not go through the menus.
    const std::string scene =
        options.launch.scene.empty() && options.launch.autopilot ? "Gameplay" : options.launch.scene;
    if (!scene.empty() && !Scenes::Exists(scene)) {
        Log::Error("There is no scene named '" + scene + "'");
        return kExitBadInput;
    }
    GameBoot::Init();
    // The switch happens at the end of the first frame; the script starts after it.
    if (scene.empty())
        Scenes::Load(0);
    else
        Scenes::Load(scene);

    const int64_t maxFrames = options.seconds ? std::llround(*options.seconds * kScenarioFramesPerSecond)
                                              : std::numeric_limits<int64_t>::max();
    Engine& engine = Engine::Get();
    int64_t frames = 0;
    for (;;) {
        if (runner && frames > 0 && !runner->Advance()) break;
        std::string stop;
        if (engine.quitRequested())
            stop = "the game quit before this step was over";
        else if (frames >= maxFrames)
            stop = "--seconds ran out before this step was over";
        else if (interrupted)
            stop = "the run was interrupted";
        if (!stop.empty()) {
            if (runner) runner->Abandon(stop);
            break;
        }
        engine.Step(kScenarioFrameSeconds);
        ++frames;
    }

    engine.RequestQuit();
    int exitCode = kExitOk;
    if (runner && runner->failed()) {
        Log::Error("Scenario failed: " + runner->failure());
        exitCode = kExitFailed;
    } else if (runner) {
        Log::Info("Scenario " + *options.script + " passed");
    }
    if (options.launch.autopilot && !Autopilot::succeeded) {
        Log::Error("The autopilot did not finish its delivery");
        exitCode = kExitFailed;
    }
    Log::Info("Citybite quit after " + std::to_string(frames) + " frames");
    Engine::Reset();
    Log::CloseFile();
    return exitCode;
}
