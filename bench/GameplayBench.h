// The gameplay scene as the benchmarks run it: a fresh engine and game in a
// temporary data folder, the scene built at a level and played until it has
// settled, optionally with the city's traffic on the scene's own streets.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/GameContent.h"
#include "content/GameplayScene.h"
#include "core/GameStatics.h"
#include "core/SaveData.h"
#include "platform/AppPaths.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/SettingsStore.h"
#include "platform/Templates.h"
#include "platform/roads/RoadNetwork.h"
#include "platform/traffic/TrafficSystem.h"
#include "player/TpsController_Custom.h"

namespace gameplay_bench {

inline constexpr float kFrame = 1.0f / 60.0f;

inline void Boot(int levelIndex) {
    Log::SetEcho(false);
    Engine::Reset();
    Scenes::ResetRegistry();
    Templates::ResetRegistry();
    ResetGameStatics();
    LaunchOptions::Reset();
    const auto folder = std::filesystem::temp_directory_path() / "citybite-bench";
    std::filesystem::create_directories(folder);
    AppPaths::SetDataFolder(folder.string());
    SettingsStore::Unload();
    SaveData::Instance = std::make_unique<SaveData>();
    RegisterGameContent();
    LaunchOptions::Current().levelIndex = levelIndex;
    Scenes::LoadImmediately(kGameplayScene);
}

// Traffic on the scene's streets around the player's rider, as many cars as asked.
inline void AddTraffic(int cars) {
    RoadNetwork* roads = nullptr;
    TpsController_Custom* rider = nullptr;
    for (const auto& object : Engine::Get().objects()) {
        if (!object) continue;
        if (!roads) roads = object->GetComponent<RoadNetwork>();
        if (!rider) rider = object->GetComponent<TpsController_Custom>();
    }
    auto& traffic = GameObject::Create("BenchTraffic").AddComponent<TrafficSystem>();
    traffic.roads = roads;
    traffic.maxCars = cars;
    traffic.radius = 400;
    traffic.spawnMinDistance = 0;
    traffic.SetPlayerReference(rider ? &rider->transform() : nullptr);
}

// Play before measuring: cut-scenes start, cars spread out, first allocations are made.
inline void Settle(float seconds = 3) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) Engine::Get().Step(kFrame);
}

inline void Finish() {
    Engine::Reset();
    ResetGameStatics();
    SettingsStore::Unload();
}

}  // namespace gameplay_bench
