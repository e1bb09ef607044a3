// The long run of CI: the autopilot plays under several seeds, then the monkey
// plays under several seeds, all in one process, so a leak shows as memory that
// keeps growing and a sanitizer build stops at the first fault. Any error line
// fails the run, and so does an autopilot that does not finish or a restart
// that finds the game's own save or settings damaged.
//
//   citybite_soak [--seeds N] [--monkey-minutes M] [--folder DIR]
//
// M minutes of game time per monkey seed. The data folders go to DIR, where
// they stay; without DIR a temporary folder holds them, kept only when the run fails.
#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Monkey.h"
#include "app/CommandLine.h"
#include "app/GameStart.h"
#include "app/HeadlessApp.h"
#include "content/Autopilot.h"
#include "core/GameStatics.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/SettingsStore.h"
#include "platform/Templates.h"

#if defined(__SANITIZE_ADDRESS__)
#define CITYBITE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CITYBITE_ASAN 1
#endif
#endif
#ifdef CITYBITE_ASAN
// The sanitizer's own count of the bytes it has handed out and not had back.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace fs = std::filesystem;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerSample = 600;

struct Settings {
    int seeds = 3;
    double monkeyMinutes = 2;
    std::string folder;
};

// Bytes the program holds on the heap now, whoever's allocator serves it.
size_t LiveHeapBytes() {
#ifdef CITYBITE_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

double Megabytes(size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

// A game as a new run of the app finds it: nothing but the data folder survives.
void FreshGame() {
    Engine::Reset();
    Scenes::ResetRegistry();
    Templates::ResetRegistry();
    ResetGameStatics();
    SettingsStore::Unload();
    LaunchOptions::Reset();
    Device::Reset();
    Device::SetUrlOpenerEnabled(false);
    Autopilot::succeeded = false;
}

class Findings {
  public:
    // Error lines since the last look, and any sign that a file the game wrote
    // itself did not load back at a restart; the capture is emptied, so it never grows.
    void CollectErrors(const std::string& where) {
        for (const auto& line : Log::Captured())
            if (line.level == LogLevel::Error || LostProgress(line.text)) Add(where + ": " + line.text);
        Log::ClearCapture();
    }
    void Add(const std::string& finding) {
        if (findings_.size() < kMostShown) std::fprintf(stderr, "soak: %s\n", finding.c_str());
        findings_.push_back(finding);
    }
    size_t count() const { return findings_.size(); }

  private:
    static constexpr size_t kMostShown = 20;
    static bool LostProgress(const std::string& text) {
        return text.find("Save file modification detected") != std::string::npos ||
               text.find("is damaged") != std::string::npos;
    }
    std::vector<std::string> findings_;
};

// Memory is flat when the last third of the run holds no more than the first
// third did, give or take what a scene's worth of objects and a busy moment cost.
void CheckFlat(const std::vector<size_t>& samples, const std::string& what, Findings& findings) {
    if (samples.size() < 6) return;
    const size_t third = samples.size() / 3;
    size_t early = *std::max_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(third));
    size_t late = *std::max_element(samples.end() - static_cast<std::ptrdiff_t>(third), samples.end());
    const size_t allowed = early + std::max<size_t>(early / 10, 8u << 20);
    std::printf("%s memory: %.1f MB at most early, %.1f MB at most late (%zu samples)\n", what.c_str(),
                Megabytes(early), Megabytes(late), samples.size());
    if (late > allowed)
        findings.Add(what + " memory grew from " + std::to_string(Megabytes(early)) + " MB to " +
                     std::to_string(Megabytes(late)) + " MB");
}

void RunAutopilot(const Settings& settings, Findings& findings) {
    std::vector<size_t> samples;
    for (int seed = 1; seed <= settings.seeds; ++seed) {
        const std::string where = "autopilot, seed " + std::to_string(seed);
        FreshGame();
        CommandLine options;
        options.dataDir = (fs::path(settings.folder) / ("autopilot-" + std::to_string(seed))).string();
        options.launch.autopilot = true;
        options.launch.seed = static_cast<uint32_t>(seed);
        options.seconds = 3600;
        int code = HeadlessApp::Run(options);
        findings.CollectErrors(where);
        if (code != kExitOk) findings.Add(where + ": exited with code " + std::to_string(code));
        FreshGame();
        samples.push_back(LiveHeapBytes());
    }
    std::printf("autopilot: %d seeds played\n", settings.seeds);
    CheckFlat(samples, "autopilot", findings);
}

void Boot(const CommandLine& options, const std::string& where, Findings& findings) {
    if (!GameStart::OpenDataFolder(options) || !GameStart::Boot(options, " for the monkey"))
        findings.Add(where + ": the game did not start");
}

void RunMonkey(const Settings& settings, Findings& findings) {
    std::vector<size_t> samples;
    const int64_t frames = static_cast<int64_t>(settings.monkeyMinutes * 60 / kFrame);
    Monkey::Tally total;
    int restarts = 0;
    for (int seed = 1; seed <= settings.seeds; ++seed) {
        const std::string where = "monkey, seed " + std::to_string(seed);
        FreshGame();
        CommandLine options;
        options.dataDir = (fs::path(settings.folder) / ("monkey-" + std::to_string(seed))).string();
        options.launch.seed = static_cast<uint32_t>(seed);
        Boot(options, where, findings);
        Monkey monkey(static_cast<uint32_t>(seed));
        for (int64_t frame = 1; frame <= frames; ++frame) {
            if (Engine::Get().quitRequested()) {
                // The monkey found a way to quit: the player starts the app again.
                Engine::Reset();
                Log::CloseFile();
                FreshGame();
                Boot(options, where, findings);
                ++restarts;
            }
            monkey.Act();
            Engine::Get().Step(kFrame);
            if (frame % kFramesPerSample == 0) {
                findings.CollectErrors(where + ", frame " + std::to_string(frame));
                samples.push_back(LiveHeapBytes());
            }
        }
        Engine::Get().RequestQuit();
        findings.CollectErrors(where + ", quitting");
        Engine::Reset();
        Log::CloseFile();
        total.presses += monkey.tally().presses;
        total.moves += monkey.tally().moves;
        total.backgrounds += monkey.tally().backgrounds;
        total.networkChanges += monkey.tally().networkChanges;
        total.buttonsPressed.insert(monkey.tally().buttonsPressed.begin(),
                                    monkey.tally().buttonsPressed.end());
    }
    std::printf(
        "monkey: %d seeds of %.1f game minutes: %d presses of %zu different buttons, %d moves, %d trips "
        "to the background, %d network changes, %d restarts after quitting\n",
        settings.seeds, settings.monkeyMinutes, total.presses, total.buttonsPressed.size(), total.moves,
        total.backgrounds, total.networkChanges, restarts);
    CheckFlat(samples, "monkey", findings);
}

template <class T>
bool ParseValue(std::string_view text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value > 0;
}

bool ParseArguments(int argc, char** argv, Settings& settings) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view option = argv[i], value = argv[i + 1];
        if (option == "--seeds" && ParseValue(value, settings.seeds)) continue;
        if (option == "--monkey-minutes" && ParseValue(value, settings.monkeyMinutes)) continue;
        if (option == "--folder") {
            settings.folder = std::string(value);
            continue;
        }
        return false;
    }
    return argc % 2 == 1;
}
}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!ParseArguments(argc, argv, settings)) {
        std::fprintf(stderr, "usage: citybite_soak [--seeds N] [--monkey-minutes M] [--folder DIR]\n");
        return 2;
    }
    const bool ownFolder = settings.folder.empty();
    if (ownFolder)
        settings.folder =
            (fs::temp_directory_path() / ("citybite-soak-" + std::to_string(std::random_device{}())))
                .string();
    Log::SetEcho(false);
    const auto start = std::chrono::steady_clock::now();
    Findings findings;
    RunAutopilot(settings, findings);
    RunMonkey(settings, findings);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool passed = findings.count() == 0;
    std::printf("soak: %.0f s, %zu findings\n", seconds, findings.count());
    if (passed && ownFolder) {
        std::error_code ec;
        fs::remove_all(settings.folder, ec);
    } else {
        std::printf("soak: the data folders and their logs are in %s\n", settings.folder.c_str());
    }
    return passed ? 0 : 1;
}
