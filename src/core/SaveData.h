// The one saved game record: cash, the first-start flag, what the player owns
// in each shop, and a handful of values carried along unchanged. The process
// has exactly one, in `Instance`; everything else changes it in memory and
// GPDataBase writes it to "SavedGame.json" at the save moments. The field order
// is the key order of the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "core/ShopItemRecord.h"

class SaveData {
  public:
    // Empty until the boot step creates it; a detected modification replaces it whole.
    static inline std::unique_ptr<SaveData> Instance;

    int32_t FirstTime = 0;
    int32_t lastSelectedVehicle = 0;
    std::vector<PlayerDatas> playerData;
    std::vector<TpsDatas> tpsData;
    std::vector<GunDatas> gunData;
    std::vector<LevelData> levelData;
    std::string hashOfSaveData;
    int32_t lastSelectedLevel = 0;
    float coins = 0.0f;
    int32_t currentSelectedMode = 0;
    float musicVol = 1.0f;
    float sfxVol = 1.0f;
    int32_t currentSelectedAvatar = 0;
    int32_t currentSelectedFlag = 0;
    std::string playerName;
    int32_t hero = 0;
    int32_t playerAge = 0;
    int32_t playerGender = 0;
    int32_t lastSelectedControlSettings = 0;
    int32_t DefaultProfile = 0;
    int32_t UnlockedLevels = 0;

    SaveData();
    // `lastSelectedLevel` is taken and dropped: the digest snapshot is built with
    // this constructor, and the level choice is meant to stay outside the digest.
    SaveData(int32_t playerGender, int32_t UnlockedLevels, int32_t DefaultProfile, int32_t hero,
             int32_t lastSelectedControlSettings, int32_t currentSelectedAvatar, int32_t currentSelectedFlag,
             std::string playerName, int32_t playerAge, float musicVol, float sfxVol,
             std::vector<LevelData> levelDatas, int32_t currentMode, float coins, int32_t lastSelectedLevel,
             int32_t lastSelectedPlayer, int32_t firsttime, std::vector<PlayerDatas> playerDatas,
             std::vector<TpsDatas> tpsDatas, std::vector<GunDatas> gunDatas);

    // The record as the digest sees it: every field but `hashOfSaveData` and
    // `lastSelectedLevel`, which are left empty and 0.
    SaveData SaveObjectCreator() const;

    bool operator==(const SaveData&) const = default;
};
