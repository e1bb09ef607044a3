// Cost of a save and a load of a well-filled record: 100 entries in each item
// list. The in-memory part (snapshot, digest, text) is measured on its own, and
// the whole save and load against a folder in memory, so disk sync time stays
// out of the figures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GPDataBase.h"
#include "core/SaveData.h"
#include "core/SaveDataJson.h"
#include "platform/AppPaths.h"
#include "platform/Log.h"

namespace {
constexpr int kEntries = 100;

SaveData FilledRecord() {
    SaveData record;
    record.FirstTime = 1;
    record.coins = 123456.75f;
    record.musicVol = 0.3f;
    record.playerName = "Player001";
    for (int i = 0; i < kEntries; ++i) {
        record.playerData.emplace_back(i % 3 == 0);
        record.tpsData.emplace_back(i % 2 == 0);
        record.gunData.emplace_back(i == 0);
        record.levelData.emplace_back(i < 10);
    }
    return record;
}

// A data folder of its own in memory-backed storage, removed at the end.
class MemoryDataFolder {
  public:
    MemoryDataFolder() {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        folder_ = (base / ("citybite-bench-" + std::to_string(::getpid()))).string();
        AppPaths::SetDataFolder(folder_);
        Log::SetEcho(false);
        SaveData::Instance = std::make_unique<SaveData>(FilledRecord());
    }
    ~MemoryDataFolder() {
        SaveData::Instance.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

  private:
    std::string folder_;
};

void SaveInMemory(benchmark::State& state) {
    MemoryDataFolder folder;
    SaveData& record = *SaveData::Instance;
    for (auto _ : state) {
        record.hashOfSaveData = GPDataBase::HashGenerator(GPDataBase::SaveObjectJSON());
        std::string text = SaveDataJson::Write(record);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(SaveInMemory)->Unit(benchmark::kMicrosecond);

void SaveProgressToMemoryFolder(benchmark::State& state) {
    MemoryDataFolder folder;
    for (auto _ : state) {
        GPDataBase::SaveProgress();
        Log::ClearCapture();
    }
}
BENCHMARK(SaveProgressToMemoryFolder)->Unit(benchmark::kMicrosecond);

void LoadInMemory(benchmark::State& state) {
    MemoryDataFolder folder;
    GPDataBase::SaveProgress();
    const std::string text = SaveDataJson::Write(*SaveData::Instance);
    for (auto _ : state) {
        std::string problem;
        SaveData record;
        bool read = SaveDataJson::Overwrite(record, text, problem);
        bool intact = read && GPDataBase::HashGenerator(SaveDataJson::Write(record.SaveObjectCreator())) ==
                                  record.hashOfSaveData;
        if (!intact) state.SkipWithError("the benchmark's own file did not load cleanly");
    }
}
BENCHMARK(LoadInMemory)->Unit(benchmark::kMicrosecond);

void LoadProgressFromMemoryFolder(benchmark::State& state) {
    MemoryDataFolder folder;
    GPDataBase::SaveProgress();
    for (auto _ : state) {
        GPDataBase::LoadProgress();
        if (Log::Contains("Resetting your progress"))
            state.SkipWithError("the benchmark's own file was reset");
        Log::ClearCapture();
    }
}
BENCHMARK(LoadProgressFromMemoryFolder)->Unit(benchmark::kMicrosecond);
}  // namespace
