/*
 * Gives each test a clean start by resetting the engine, registries, statics, settings and device
 * state, then pointing the app at a new temporary folder that TearDown deletes. The helpers find
 * objects by path and report a problem through ADD_FAILURE, which marks the test failed but lets
 * it run on, so callers still get a usable return value.
 */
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
#include "platform/TrackingPermission.h"
#include "platform/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {
std::string MakeTempFolder() {
    auto base = std::filesystem::temp_directory_path() / "citybite-tests";
    std::filesystem::create_directories(base);
    std::random_device rd;
    for (;;) {
        auto candidate = base / ("run-" + std::to_string(rd()));
        // False means the folder already exists, so another number is tried and no two runs share
        // one. Other errors throw and end the loop.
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
    WallClock::ClearOverride();
    TrackingPermission::Reset();
    // The same seed before each test keeps its random draws independent of the tests that ran
    // earlier.
    Random::Seed(12345);
    // Comes last so that anything logged by the resets above is not counted by Logged or LogCount.
    Log::ClearCapture();
}

void GameTest::TearDown() {
    Engine::Reset();
    ResetGameStatics();
    SettingsStore::Unload();
    std::error_code ec;
    // With an error code passed in, a folder that cannot be deleted is left behind instead of
    // throwing out of TearDown.
    std::filesystem::remove_all(dataDir, ec);
}

bool GameTest::Press(const std::string& path) {
    GameObject* object = GameObject::FindByPath(path);
    if (!object) {
        ADD_FAILURE() << "Press: no object at " << path;
        return false;
    }
    auto* button = object->GetComponent<Button>();
    if (!button) {
        ADD_FAILURE() << "Press: " << path << " has no Button";
        return false;
    }
    if (!button->Press()) {
        ADD_FAILURE() << "Press: " << path << " cannot be pressed (active in hierarchy "
                      << object->activeInHierarchy() << ", enabled " << button->enabled() << ", interactable "
                      << button->interactable << ")";
        return false;
    }
    return true;
}

std::string GameTest::TextAt(const std::string& path) {
    GameObject* object = GameObject::FindByPath(path);
    auto* text = object ? object->GetComponent<Text>() : nullptr;
    // Covers both a missing object and an object without a Text; the message tells them apart.
    if (!text) {
        ADD_FAILURE() << "TextAt: " << (object ? path + " has no Text" : "no object at " + path);
        return {};
    }
    return text->text;
}

bool GameTest::IsActive(const std::string& path) {
    GameObject* object = GameObject::FindByPath(path);
    if (!object) {
        ADD_FAILURE() << "IsActive: no object at " << path;
        return false;
    }
    return object->activeInHierarchy();
}
