/*
 * Takes a run from its parsed options to the point where its loop can step frames. The data folder
 * has to come first, because the log is opened inside it and the later steps report there. A step
 * that can fail returns false and leaves it to the caller to end the run. The signal handler and
 * the loop share a single flag.
 */
#include "app/GameStart.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <random>

#include "content/AdsRig.h"
#include "content/GameContent.h"
#include "core/GameBoot.h"
#include "platform/AppPaths.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scenes.h"
#include "services/RemoteServices.h"

namespace {
// A volatile sig_atomic_t is what a signal handler may portably write. The handler does nothing
// more, since logging or allocating inside one could deadlock.
volatile std::sig_atomic_t interruptFlag = 0;

void OnInterrupt(int) { interruptFlag = 1; }

}  // namespace

namespace GameStart {

bool OpenDataFolder(const CommandLine& options) {
    if (options.dataDir) AppPaths::SetDataFolder(*options.dataDir);
    const std::string& folder = AppPaths::persistentDataPath();
    // With an error_code, a failed lookup comes back as false instead of an exception.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::cerr << "citybite: cannot use the data folder " << folder
                  << ": it is not a folder and cannot be made one, so nothing could be saved there\n";
        return false;
    }
    Log::OpenFile(AppPaths::InDataFolder("citybite.log"));
    return true;
}

void CatchInterrupts() {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    std::signal(SIGHUP, OnInterrupt);
}

bool interrupted() { return interruptFlag != 0; }

bool Boot(const CommandLine& options, const std::string& where) {
    LaunchOptions::Current() = options.launch;
    // A drawn seed is stored back, so the log line shows the number the generator really got.
    LaunchOptions::Current().seed = options.launch.seed ? *options.launch.seed : std::random_device{}();
    Random::Seed(*LaunchOptions::Current().seed);
    Log::Info("Citybite starting" + where + "; data folder " + AppPaths::persistentDataPath() +
              ", random seed " + std::to_string(*LaunchOptions::Current().seed));

    RegisterGameContent();
    const std::string& scene = options.launch.scene;
    if (!scene.empty() && !Scenes::Exists(scene)) {
        Log::Error("There is no scene named '" + scene + "'");
        return false;
    }
    GameBoot::Init();
    RemoteServices::Create();
    // Ads live for the whole run, whichever scene it starts in.
    AdsRig::Create();
    // The switch happens at the end of the first frame.
    if (!scene.empty())
        Scenes::Load(scene);
    else
        Scenes::Load(0);
    return true;
}

bool LoadScript(const CommandLine& options, std::unique_ptr<ScenarioRunner>& runner) {
    // Having no script counts as success and leaves the runner as it was, so the caller tests the
    // pointer as well.
    if (!options.script) return true;
    ScenarioScript script = ScenarioScript::Load(*options.script);
    for (const auto& error : script.errors) Log::Error(error);
    if (!script.ok()) return false;
    runner = std::make_unique<ScenarioRunner>(std::move(script));
    return true;
}

}  // namespace GameStart
