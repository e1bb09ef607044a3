/*
 * Builds a record from its default values or from a full argument list, and uses the second way to
 * make the snapshot that the digest is taken of.
 */
#include "core/SaveData.h"

#include <utility>

SaveData::SaveData() = default;

// The parameter order differs from the field order, and many neighbours share the type int32_t, so
// two swapped arguments still compile. `lastSelectedPlayer` fills lastSelectedVehicle. Delegating
// to the default constructor first gives the fields not assigned below their defaults.
SaveData::SaveData(int32_t playerGender, int32_t UnlockedLevels, int32_t DefaultProfile, int32_t hero,
                   int32_t lastSelectedControlSettings, int32_t currentSelectedAvatar,
                   int32_t currentSelectedFlag, std::string playerName, int32_t playerAge, float musicVol,
                   float sfxVol, std::vector<LevelData> levelDatas, int32_t currentMode, float coins,
                   [[maybe_unused]] int32_t lastSelectedLevel, int32_t lastSelectedPlayer, int32_t firsttime,
                   std::vector<PlayerDatas> playerDatas, std::vector<TpsDatas> tpsDatas,
                   std::vector<GunDatas> gunDatas)
    : SaveData() {
    this->FirstTime = firsttime;
    this->lastSelectedVehicle = lastSelectedPlayer;
    this->playerData = std::move(playerDatas);
    this->tpsData = std::move(tpsDatas);
    this->gunData = std::move(gunDatas);
    this->levelData = std::move(levelDatas);
    this->coins = coins;
    this->currentSelectedMode = currentMode;
    this->musicVol = musicVol;
    this->sfxVol = sfxVol;
    this->currentSelectedAvatar = currentSelectedAvatar;
    this->currentSelectedFlag = currentSelectedFlag;
    this->playerName = std::move(playerName);
    this->hero = hero;
    this->playerAge = playerAge;
    this->playerGender = playerGender;
    this->lastSelectedControlSettings = lastSelectedControlSettings;
    this->DefaultProfile = DefaultProfile;
    this->UnlockedLevels = UnlockedLevels;
}

// Arguments go by position, and the literal 0 stands in the place of lastSelectedLevel. A field
// not passed on here would keep its default in the snapshot, so changes to it would not alter the
// digest.
SaveData SaveData::SaveObjectCreator() const {
    return SaveData(playerGender, UnlockedLevels, DefaultProfile, hero, lastSelectedControlSettings,
                    currentSelectedAvatar, currentSelectedFlag, playerName, playerAge, musicVol, sfxVol,
                    levelData, currentSelectedMode, coins, 0, lastSelectedVehicle, FirstTime, playerData,
                    tpsData, gunData);
}
