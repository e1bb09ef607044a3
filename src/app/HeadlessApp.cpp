/*
 * Runs the game in fixed steps until the script ends, the game quits, the frames run out or a
 * signal arrives. Start-up failures return the bad-input code before any frame. After the loop
 * every ending takes the same way out, where the scenario and the autopilot decide the exit code.
 */
#include "app/HeadlessApp.h"

#include <cmath>
#include <limits>
#include <memory>

#include "app/GameStart.h"
#include "content/Autopilot.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ScenarioRunner.h"

int HeadlessApp::Run(const CommandLine& options) {
    GameStart::CatchInterrupts();
    if (!GameStart::OpenDataFolder(options)) return kExitBadInput;

    std::unique_ptr<ScenarioRunner> runner;
    if (!GameStart::LoadScript(options, runner)) return kExitBadInput;

    if (!GameStart::Boot(options, "")) {
        Log::CloseFile();
        return kExitBadInput;
    }

    // At 60 frames a second, 2.5 seconds makes 150 frames.
    const int64_t maxFrames = options.seconds ? std::llround(*options.seconds * kScenarioFramesPerSecond)
                                              : std::numeric_limits<int64_t>::max();
    Engine& engine = Engine::Get();
    int64_t frames = 0;
    for (;;) {
        // The script first advances after one frame has run. Asking it before the stop reasons
        // lets a script that ends on the last allowed frame finish instead of being abandoned.
        if (runner && frames > 0 && !runner->Advance()) break;
        std::string stop;
        if (engine.quitRequested())
            stop = "the game quit before this step was over";
        else if (frames >= maxFrames)
            stop = "--seconds ran out before this step was over";
        else if (GameStart::interrupted())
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
    // This can turn a passed scenario into a failed run, but never the reverse.
    if (options.launch.autopilot && !Autopilot::succeeded) {
        Log::Error("The autopilot did not finish its level");
        exitCode = kExitFailed;
    }
    Log::Info("Citybite quit after " + std::to_string(frames) + " frames");
    Engine::Reset();
    Log::CloseFile();
    return exitCode;
}
