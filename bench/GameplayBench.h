// The gameplay scene as the benchmarks run it: a fresh engine and game in a
// temporary data folder, the scene built at a level with its traffic and
// pedestrians, played until it has settled.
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
#include "ambience/PedestrianSystemManager.h"
#include "platform/physics/SphereCollider.h"
#include "platform/traffic/TrafficSystem.h"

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

// The scene's own traffic and pedestrians grown to `cars` and `walkers`, the
// spawner reaching far enough to find them all a waypoint.
inline void GrowCityLife(int cars, int walkers) {
    if (GameObject* traffic = GameObject::FindByPath("Gameplay/Traffic"))
        traffic->GetComponent<TrafficSystem>()->maxCars = cars;
    if (PedestrianSystemManager* pedestrians = PedestrianSystemManager::instance)
        pedestrians->maxSpawnLimit = walkers;
    if (GameObject* spawner = GameObject::FindByPath("Gameplay/Pedestrians/PedestrianSpawner"))
        spawner->GetComponent<SphereCollider>()->radius = 120;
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
