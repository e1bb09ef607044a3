/*
 * Checks the save record and its JSON text without going through a save file. Reading merges text
 * into an existing record: keys that are present replace their fields, absent and unknown ones
 * change nothing, and one wrong value leaves the whole record as it was. Writing has to give the
 * same text for the same values, in a fixed order and layout, because the digest of the save is
 * taken over that text.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "GameTest.h"
#include "core/SaveData.h"
#include "core/SaveDataJson.h"

class SaveDataTest : public GameTest {};

// Twenty arguments in an order unlike the fields: each gets a value of its own
// so that any two swapped would show.
TEST_F(SaveDataTest, FullConstructorPutsEveryArgumentInItsFieldButTheLevelChoice) {
    SaveData r(1, 2, 3, 4, 5, 6, 7, "Name", 8, 0.25f, 0.5f, {LevelData(true)}, 9, 10.5f, 11, 12, 13,
               {PlayerDatas(true)}, {TpsDatas(true), TpsDatas(false)},
               {GunDatas(false), GunDatas(true), GunDatas(false)});

    EXPECT_EQ(r.playerGender, 1);
    EXPECT_EQ(r.UnlockedLevels, 2);
    EXPECT_EQ(r.DefaultProfile, 3);
    EXPECT_EQ(r.hero, 4);
    EXPECT_EQ(r.lastSelectedControlSettings, 5);
    EXPECT_EQ(r.currentSelectedAvatar, 6);
    EXPECT_EQ(r.currentSelectedFlag, 7);
    EXPECT_EQ(r.playerName, "Name");
    EXPECT_EQ(r.playerAge, 8);
    EXPECT_EQ(r.musicVol, 0.25f);
    EXPECT_EQ(r.sfxVol, 0.5f);
    EXPECT_EQ(r.levelData, std::vector<LevelData>{LevelData(true)});
    EXPECT_EQ(r.currentSelectedMode, 9);
    EXPECT_EQ(r.coins, 10.5f);
    // The 11 passed for the level choice is dropped and the field stays 0, the value it also has
    // in the snapshot.
    EXPECT_EQ(r.lastSelectedLevel, 0);
    EXPECT_EQ(r.lastSelectedVehicle, 12);
    EXPECT_EQ(r.FirstTime, 13);
    EXPECT_EQ(r.playerData.size(), 1u);
    EXPECT_EQ(r.tpsData.size(), 2u);
    EXPECT_EQ(r.gunData.size(), 3u);
    EXPECT_TRUE(r.gunData[1].isUnlocked);
    EXPECT_EQ(r.hashOfSaveData, "");
}

TEST_F(SaveDataTest, SnapshotDropsOnlyTheDigestAndTheLevelChoice) {
    SaveData live(1, 2, 3, 4, 5, 6, 7, "Name", 8, 0.25f, 0.5f, {LevelData(true)}, 9, 10.5f, 0, 12, 13,
                  {PlayerDatas(true)}, {TpsDatas(true)}, {GunDatas(true)});
    // Both are set afterwards because the constructor takes no digest and ignores the level
    // choice.
    live.hashOfSaveData = "digest";
    live.lastSelectedLevel = 5;

    SaveData snapshot = live.SaveObjectCreator();

    SaveData expected = live;
    expected.hashOfSaveData.clear();
    expected.lastSelectedLevel = 0;
    EXPECT_EQ(snapshot, expected);
}

TEST_F(SaveDataTest, ShopItemIsWrittenWithItsFieldsInOrder) {
    SaveData record;
    // The fourth list is the tires. Filling just that one shows the layout of empty lists and of a
    // nested item in the same text.
    record.playerData.push_back(PlayerDatas({}, {}, {}, {ItemData(true)}));

    std::string text = SaveDataJson::Write(record);

    EXPECT_NE(text.find(R"("playerData": [
    {
      "isUnlocked": false,
      "steeringData": [],
      "hornData": [],
      "flagData": [],
      "tireData": [
        {
          "isUnlocked": true
        }
      ],
      "lastSelectedTire": 0,
      "lastSelectedSteering": 0,
      "lastSelectedHorn": 0,
      "lastSelectedFlag": 0
    }
  ],)"),
              std::string::npos)
        << text;
}

TEST_F(SaveDataTest, OverwriteReplacesOnlyTheKeysPresent) {
    SaveData record;
    record.coins = 50;
    record.playerName = "Kept";
    record.playerData = {PlayerDatas(true), PlayerDatas(false)};
    std::string problem;

    ASSERT_TRUE(SaveDataJson::Overwrite(
        record,
        R"({"coins": 1000, "playerData": [{"isUnlocked": false}], "futureField": {"x": [1, {"y": []}]}, "futureList": [[2]]})",
        problem))
        << problem;

    EXPECT_EQ(record.coins, 1000.0f);
    EXPECT_EQ(record.playerName, "Kept");
    // A list is replaced as a whole and not merged item by item: two entries became the one in the
    // text.
    ASSERT_EQ(record.playerData.size(), 1u);
    EXPECT_FALSE(record.playerData[0].isUnlocked);
}

TEST_F(SaveDataTest, EmptyTextChangesNothing) {
    SaveData record;
    record.coins = 50;
    std::string problem;

    EXPECT_TRUE(SaveDataJson::Overwrite(record, "", problem));

    EXPECT_EQ(record.coins, 50.0f);
}

TEST_F(SaveDataTest, WrongValueLeavesTheWholeRecordUntouchedAndSaysWhere) {
    SaveData record;
    record.coins = 50;
    std::string problem;

    // The valid coins come before the wrong value, so 50 staying in place shows that nothing is
    // applied until the whole text has been accepted.
    EXPECT_FALSE(
        SaveDataJson::Overwrite(record, R"({"coins": 70, "gunData": [{"lastSelectedHorn": "x"}]})", problem));

    EXPECT_EQ(record.coins, 50.0f);
    EXPECT_NE(problem.find("gunData[0].lastSelectedHorn"), std::string::npos) << problem;
}

TEST_F(SaveDataTest, NameThatIsNotUtf8IsSavedWithTheBadBytesReplaced) {
    SaveData record;
    // The byte 0xff cannot occur in UTF-8. It is replaced by U+FFFD, the three bytes ef bf bd, and
    // from then on the text is stable when read and written again.
    record.playerName = "Bad\xff";

    std::string text = SaveDataJson::Write(record);

    EXPECT_TRUE(Logged("not valid UTF-8"));
    SaveData reread;
    std::string problem;
    ASSERT_TRUE(SaveDataJson::Overwrite(reread, text, problem)) << problem;
    EXPECT_EQ(reread.playerName, "Bad\xef\xbf\xbd");
    EXPECT_EQ(SaveDataJson::Write(reread), text);
}

// The digest check needs text -> float -> text to give back the same text for
// every float the game can hold, not just the round ones.
TEST_F(SaveDataTest, EveryFiniteFloatSurvivesWriteAndRead) {
    std::mt19937 bits(2024);
    SaveData record;
    for (int i = 0; i < 5000; ++i) {
        // Random bit patterns reach every range of exponents, negative and very small values
        // included, where random decimal numbers would cluster. Infinities and NaN also turn up
        // and are skipped, having no JSON form. The fixed seed makes a failure repeatable.
        float value = std::bit_cast<float>(static_cast<uint32_t>(bits()));
        if (!std::isfinite(value)) continue;
        record.coins = value;
        std::string text = SaveDataJson::Write(record);

        SaveData reread;
        std::string problem;
        ASSERT_TRUE(SaveDataJson::Overwrite(reread, text, problem)) << problem;
        // Compares bits because == would take -0.0 for 0.0, although the two are written
        // differently.
        ASSERT_EQ(std::bit_cast<uint32_t>(reread.coins), std::bit_cast<uint32_t>(value)) << text;
        ASSERT_EQ(SaveDataJson::Write(reread), text);
    }
}
