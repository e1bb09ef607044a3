#include "GameTest.h"

#include <filesystem>
#include <random>

#include "core/GameStatics.h"
#include "platform/AppPaths.h"
#include "platform/Device.h"
#include "platform/LaunchOptions.h"
#include "platform/Random.h"
#include "platform/Scenes.h"
#include "platform/SettingsStore.h"
#include "platform/Templates.h"

namespace {
std::string MakeTempFolder() {
    auto base = std::filesystem::temp_directory_path() / "citybite-tests";
    std::filesystem::create_directories(base);
    std::random_device rd;
    for (;;) {
        auto candidate = base / ("run-" + std::to_string(rd()));
        if (std::filesystem::create_directory(candidate)) return candidate.string();
    }
}
}  // namespace

void GameTest::SetUp() {
    Log::SetEcho(false);
    Engine::Reset();
    Scenes::ResetRegistry();
    Templates::ResetRegistry();
    ResetGameStatics();
    LaunchOptions::Reset();
    dataDir = MakeTempFolder();
    AppPaths::SetDataFolder(dataDir);
    SettingsStore::Unload();
    Device::Reset();
    Device::SetUrlOpenerEnabled(false);
    Random::Seed(12345);
    Log::ClearCapture();
}

void GameTest::TearDown() {
    Engine::Reset();
    ResetGameStatics();
    SettingsStore::Unload();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
