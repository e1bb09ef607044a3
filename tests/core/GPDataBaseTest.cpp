/*
 * Drives the boot, save and delete paths against a file in the test's data folder, and compares
 * the file, the log and the record in memory. A typical test leaves a save written by the game,
 * changes the file or makes the disk fail, restarts as a new run and looks at what was loaded. The
 * digest stored in the file decides whether progress is kept or is reset together with the stored
 * keys. A restart empties the captured log, so the log checks after it see that run alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "FileCallFailure.h"
#include "SaveFileTest.h"
#include "core/GPDataBase.h"
#include "platform/Sha256.h"

namespace fs = std::filesystem;

namespace {
// The first-start file, byte for byte. Any change to this text changes the
// digest of every existing save, which would reset every player's progress.
const char* const kFreshFile = R"({
  "FirstTime": 0,
  "lastSelectedVehicle": 0,
  "playerData": [],
  "tpsData": [],
  "gunData": [],
  "levelData": [],
  "hashOfSaveData": "@DIGEST@",
  "lastSelectedLevel": 0,
  "coins": 0.0,
  "currentSelectedMode": 0,
  "musicVol": 1.0,
  "sfxVol": 1.0,
  "currentSelectedAvatar": 0,
  "currentSelectedFlag": 0,
  "playerName": "",
  "hero": 0,
  "playerAge": 0,
  "playerGender": 0,
  "lastSelectedControlSettings": 0,
  "DefaultProfile": 0,
  "UnlockedLevels": 0
})";

// The digest cannot cover itself, so it is taken over the text with an empty hashOfSaveData and
// put in afterwards. The 8 is the length of the marker that both copies replace.
std::string FreshFile() {
    std::string text = kFreshFile;
    std::string snapshot = text;
    snapshot.replace(snapshot.find("@DIGEST@"), 8, "");
    text.replace(text.find("@DIGEST@"), 8, Sha256::Hex(snapshot));
    return text;
}

// Matches by prefix, so whatever follows the dash in the name does not matter. The folder is
// listed in no fixed order, so use the count, or the entry when there is just one, and not a
// position.
std::vector<fs::path> DamagedCopies(const std::string& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("SavedGame.json.damaged-"))
            found.push_back(entry.path());
    return found;
}
}  // namespace

class GPDataBaseTest : public SaveFileTest {};

TEST_F(GPDataBaseTest, SavePathIsTheFileInTheDataFolder) {
    EXPECT_EQ(GPDataBase::GetSavePath(), (fs::path(dataDir) / "SavedGame.json").string());
}

TEST_F(GPDataBaseTest, FirstStartWritesTheFreshRecordWithItsDigest) {
    Boot();

    EXPECT_EQ(FileText(), FreshFile());
    EXPECT_TRUE(DigestIsLowerCaseHex(SaveData::Instance->hashOfSaveData));
    // The live record must carry the digest that went into the file, not the empty one it was
    // hashed with.
    EXPECT_EQ(SaveData::Instance->hashOfSaveData, FileJson()["hashOfSaveData"]);
    EXPECT_FALSE(Logged(kModified));
    GameObject* events = GameObject::FindByPath("GameEvent");
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(events->keptOnLoad());
}

TEST_F(GPDataBaseTest, UnchangedFileLoadsWithoutWarningAndIsNotWritten) {
    WriteTrustedSave(RecordWithProgress());
    StoreKeys();
    FileStamp before = Stamp();

    Restart();

    SaveData expected = RecordWithProgress();
    // RecordWithProgress has an empty digest while the loaded record has the one from the file.
    // Copying it over lets one comparison cover all the other fields.
    expected.hashOfSaveData = nlohmann::json::parse(before.text)["hashOfSaveData"];
    EXPECT_EQ(*SaveData::Instance, expected);
    EXPECT_FALSE(Logged(kModified));
    EXPECT_TRUE(Logged("Game save file successfully loaded from: " + SavePath()));
    EXPECT_EQ(Stamp(), before);
    EXPECT_TRUE(AnyKeyStored());
}

TEST_F(GPDataBaseTest, EditedCoinsResetProgressAndEveryStoredKey) {
    WriteTrustedSave(RecordWithProgress());
    StoreKeys();
    // The old digest stays in the file, so it no longer fits the new amount of coins.
    EditFile([](auto& doc) { doc["coins"] = 999999.0; });

    Restart();

    EXPECT_EQ(LogCount(kModified), 1u);
    // Both messages are expected: the text parses and loads well, and what causes the reset is the
    // digest, not a read error.
    EXPECT_TRUE(Logged("Game save file successfully loaded from: " + SavePath()));
    EXPECT_EQ(SaveData::Instance->coins, 0.0f);
    EXPECT_TRUE(SaveData::Instance->playerData.empty());
    EXPECT_EQ(FileText(), FreshFile());
    EXPECT_FALSE(AnyKeyStored());
    EXPECT_TRUE(DamagedCopies(dataDir).empty()) << "an edited file is not kept";
}

TEST_F(GPDataBaseTest, EditedLevelChoiceAloneIsLoadedWithoutReset) {
    WriteTrustedSave(RecordWithProgress());
    // The snapshot that is hashed has its level choice set to 0, so going from 2 to 7 leaves the
    // digest valid. EditFile also indents by four where the game's own text uses two, which shows
    // that the check works on the loaded values and not on the bytes of the file.
    EditFile([](auto& doc) { doc["lastSelectedLevel"] = 7; });
    FileStamp before = Stamp();

    Restart();

    EXPECT_FALSE(Logged(kModified));
    EXPECT_EQ(SaveData::Instance->lastSelectedLevel, 7);
    EXPECT_EQ(SaveData::Instance->coins, 1234.5f);
    EXPECT_EQ(Stamp(), before);
}

TEST_F(GPDataBaseTest, UpperCaseDigestIsTakenAsModified) {
    WriteTrustedSave(RecordWithProgress());
    EditFile([](auto& doc) {
        std::string digest = doc["hashOfSaveData"];
        for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // A digest made of digits alone would come through toupper unchanged, and the test would
        // prove nothing.
        ASSERT_NE(digest, doc["hashOfSaveData"]);
        doc["hashOfSaveData"] = digest;
    });

    Restart();

    EXPECT_EQ(LogCount(kModified), 1u);
    EXPECT_EQ(SaveData::Instance->coins, 0.0f);
}

// A removed key leaves its field fresh, so the digest still matches only when
// the key held the fresh value.
TEST_F(GPDataBaseTest, RemovedKeyResetsOnlyWhenItHeldProgress) {
    struct Case {
        const char* key;
        std::function<void(SaveData&)> progress;
        bool resets;
    };
    // With coins at 500 the digest was taken over 500 but the load leaves 0, so it fails; with
    // coins at 0 the missing key makes no difference. The level choice may hold 4 and still not
    // reset, because the snapshot sets it to 0 anyway. Without hashOfSaveData the loaded digest is
    // empty and matches no hash.
    const Case cases[] = {
        {"coins", [](SaveData&) {}, false},
        {"coins", [](SaveData& r) { r.coins = 500; }, true},
        {"playerData", [](SaveData&) {}, false},
        {"playerData", [](SaveData& r) { r.playerData.emplace_back(true); }, true},
        {"musicVol", [](SaveData& r) { r.musicVol = 0.25f; }, true},
        {"lastSelectedLevel", [](SaveData& r) { r.lastSelectedLevel = 4; }, false},
        {"hashOfSaveData", [](SaveData&) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.resets ? " holding progress" : " holding its fresh value"));
        SaveData record;
        // The marker that tells the outcomes apart: 1 after the restart means the file was kept, 0
        // means it was reset.
        record.FirstTime = 1;
        c.progress(record);
        WriteTrustedSave(record);
        EditFile([&](auto& doc) { doc.erase(c.key); });

        Restart();

        EXPECT_EQ(Logged(kModified), c.resets);
        EXPECT_EQ(SaveData::Instance->FirstTime, c.resets ? 0 : 1);
        // Holds in both outcomes: a reset sets it to 0, and in the one case where it was 4 its key
        // is gone from the file.
        EXPECT_EQ(SaveData::Instance->lastSelectedLevel, 0);
        ASSERT_TRUE(AtomicFile::Remove(SavePath()));
    }
}

// A file that is not a record of the right shape is reset like an edited one
// and the boot goes on; its text is kept aside in case it was real progress.
TEST_F(GPDataBaseTest, DamagedFileIsResetKeptAsideAndTheBootCompletes) {
    WriteTrustedSave(RecordWithProgress());
    const std::string trusted = FileText();
    struct Case {
        const char* name;
        std::string text;
    };
    // Some texts are not JSON at all, the others are valid JSON with a wrong type or range at
    // various depths. The garbage is built with its length, 5, because it starts with a zero byte
    // that would otherwise end the string. 4294967296 is 2^32, which plain narrowing to 32 bits
    // would turn into a harmless looking 0, and 1e39 is above the largest float, about 3.4e38.
    const Case cases[] = {
        {"truncated", trusted.substr(0, trusted.size() / 2)},
        {"not JSON", "coins=1000000"},
        {"binary garbage", std::string("\x00\xff\xfe{\x01", 5)},
        {"a JSON list", "[1, 2, 3]"},
        {"a string for coins", R"({"coins": "lots"})"},
        {"an object for a list", R"({"playerData": {"isUnlocked": true}})"},
        {"a number in a list", R"({"gunData": [1]})"},
        {"a string for an item flag", R"({"tpsData": [{"isUnlocked": "yes"}]})"},
        {"a list for a part list item", R"({"playerData": [{"tireData": [[]]}]})"},
        {"an int beyond 32 bits", R"({"FirstTime": 4294967296})"},
        {"a fraction for an int", R"({"hero": 1.5})"},
        {"a float beyond float range", R"({"coins": 1e39})"},
        {"a number for the name", R"({"playerName": 7})"},
        {"null for the digest", R"({"hashOfSaveData": null})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty folder, so the single damaged copy counted below is its
        // own. The keys are stored after the folder is back, since the flush needs a place to
        // write to.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        StoreKeys();
        WriteFileText(c.text);

        Restart();

        EXPECT_EQ(LogCount(kModified), 1u);
        EXPECT_TRUE(Logged("is damaged"));
        SaveData fresh;
        // Taken over from the loaded record so that the comparison covers the other fields. The
        // digest itself is checked by the comparison with FreshFile.
        fresh.hashOfSaveData = SaveData::Instance->hashOfSaveData;
        EXPECT_EQ(*SaveData::Instance, fresh);
        EXPECT_EQ(FileText(), FreshFile());
        EXPECT_FALSE(AnyKeyStored());
        EXPECT_NE(GameObject::FindByPath("GameEvent"), nullptr) << "the boot did not finish";
        auto copies = DamagedCopies(dataDir);
        ASSERT_EQ(copies.size(), 1u);
        // Compares the bytes as they were, zero byte included. Read gives an optional, so a copy
        // that cannot be read fails here too.
        EXPECT_EQ(AtomicFile::Read(copies[0].string()), c.text);
    }
}

// A disk error while reading is not a damaged file: the save may be the
// player's whole progress, so the run goes on with a fresh record in memory
// and nothing of what is on the disk, save or stored keys, is written over.
TEST_F(GPDataBaseTest, SaveThatCannotBeReadIsNeitherResetNorWrittenOver) {
    WriteTrustedSave(RecordWithProgress());
    StoreKeys();
    const FileStamp trusted = Stamp();
    for (int error : {EIO, EACCES}) {
        SCOPED_TRACE(std::strerror(error));
        {
            // The block ends the failure before the checks, which have to read the file
            // themselves.
            FileCallFailure failure(FileCallFailure::Call::Read, 1, error);
            Restart();
            EXPECT_TRUE(failure.happened());
        }
        EXPECT_FALSE(Logged(kModified));
        EXPECT_TRUE(Logged("could not be read"));
        EXPECT_EQ(SaveData::Instance->coins, 0.0f) << "the run plays on a fresh record";
        EXPECT_NE(GameObject::FindByPath("GameEvent"), nullptr) << "the boot did not finish";

        // The file holds 1234.5, so 50 would show up in it if the background, the quit or any
        // other step below got through to the disk.
        SaveData::Instance->coins = 50;
        Engine::Get().SendToBackground();
        Engine::Get().SendToForeground();
        // Deleting is held back as well: the file and the keys must still be there afterwards.
        GPDataBase::DeleteProgress();
        Engine::Get().RequestQuit();
        // Going to the background and quitting are the two save moments here; coming back saves
        // nothing.
        EXPECT_GE(LogCount("Save skipped"), 2u) << "each save moment says it was skipped";

        EXPECT_EQ(Stamp(), trusted);
        EXPECT_TRUE(DamagedCopies(dataDir).empty());
        EXPECT_TRUE(AnyKeyStored());
    }

    Restart();
    EXPECT_FALSE(Logged(kModified));
    EXPECT_EQ(SaveData::Instance->coins, 1234.5f)
        << "the next start that can read the file has the progress back";
    // The 3 comes from StoreKeys, before the two runs that could not read the save.
    EXPECT_EQ(StoredKeys::UnlockedLevels.Get(), 3);
}

TEST_F(GPDataBaseTest, EmptyFileHasNoDigestAndIsReset) {
    StoreKeys();
    // Empty text is not a parse error: it loads as a record with no changes. Its digest is then
    // empty too, and that is what leads to the reset.
    WriteFileText("");

    Restart();

    EXPECT_EQ(LogCount(kModified), 1u);
    EXPECT_EQ(FileText(), FreshFile());
    EXPECT_FALSE(AnyKeyStored());
}

// A crash after the new text went to the temporary file but before the rename
// leaves that file behind; the previous save is still the one that counts.
TEST_F(GPDataBaseTest, TemporaryFileLeftByAnInterruptedWriteIsIgnored) {
    WriteTrustedSave(RecordWithProgress());
    const std::string trusted = FileText();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the restart looks at the folder.
    std::ofstream(SavePath() + ".tmp", std::ios::binary) << trusted.substr(0, 40);

    Restart();

    EXPECT_FALSE(Logged(kModified));
    EXPECT_EQ(SaveData::Instance->coins, 1234.5f);
    EXPECT_EQ(FileText(), trusted);

    // The next save has to get past the leftover: it writes its own text there and renames it,
    // after which no temporary file remains.
    SaveData::Instance->coins = 2000;
    Engine::Get().SendToBackground();
    EXPECT_EQ(FileJson()["coins"], 2000.0);
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
}

// A write the disk refuses is logged, keeps the last good file and the record
// in memory, and the next save moment writes the file again.
TEST_F(GPDataBaseTest, FailedWriteKeepsFileAndRecordAndIsRetried) {
    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> breakDisk;
        std::function<void(const std::string& folder)> mendDisk;
        // False where breaking the disk takes the save away with the folder, so there is no last
        // good file to compare with.
        bool fileSurvives;
    };
    const Case cases[] = {
        {"data folder gone", [](const std::string& folder) { fs::remove_all(folder); },
         [](const std::string& folder) { fs::create_directories(folder); }, false},
        // A folder where the temporary file goes stops the write even for root.
        {"temporary file blocked",
         [](const std::string& folder) { fs::create_directory(folder + "/SavedGame.json.tmp"); },
         [](const std::string& folder) { fs::remove(folder + "/SavedGame.json.tmp"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        Restart();
        const std::string lastGood = FileText();
        // Only in memory so far, so finding 250 in the file later proves that the second attempt
        // wrote it.
        SaveData::Instance->coins = 250;

        c.breakDisk(dataDir);
        Engine::Get().SendToBackground();

        EXPECT_TRUE(Logged("Could not write the save file " + SavePath()));
        EXPECT_EQ(SaveData::Instance->coins, 250.0f);
        if (c.fileSurvives) {
            EXPECT_EQ(FileText(), lastGood);
        }

        c.mendDisk(dataDir);
        // The app has to come back before it can go to the background again. The return itself
        // does not save, so the write comes from the second trip.
        Engine::Get().SendToForeground();
        Engine::Get().SendToBackground();

        EXPECT_EQ(FileJson()["coins"], 250.0);
        Restart();
        EXPECT_FALSE(Logged(kModified));
        EXPECT_EQ(SaveData::Instance->coins, 250.0f);
    }
}

TEST_F(GPDataBaseTest, ReadOnlyFolderKeepsFileAndRecord) {
    Boot();
    const std::string lastGood = FileText();
    SaveData::Instance->coins = 250;
    // Reading and entering the folder still work, but no file can be created in it, and a save
    // needs that for its temporary file.
    fs::permissions(dataDir, fs::perms::owner_read | fs::perms::owner_exec);
    const bool folderRefusesWrites = ::access(dataDir.c_str(), W_OK) != 0;
    if (!folderRefusesWrites) {
        // Must come before the skip, which returns from the test at once and would leave the
        // folder read-only.
        fs::permissions(dataDir, fs::perms::owner_all);
        GTEST_SKIP() << "running as root, where folder permissions do not stop writes; the missing-folder "
                        "and blocked-file cases cover failed writes";
    }

    GPDataBase::SaveProgress();
    // Put back before the checks, so the folder is writable again whatever they find.
    fs::permissions(dataDir, fs::perms::owner_all);

    EXPECT_TRUE(Logged("Could not write the save file"));
    EXPECT_EQ(FileText(), lastGood);
    EXPECT_EQ(SaveData::Instance->coins, 250.0f);
}

TEST_F(GPDataBaseTest, DeleteProgressClearsFileAndKeysButNotTheRecord) {
    Boot();
    SaveData::Instance->coins = 300;
    StoreKeys();

    GPDataBase::DeleteProgress();

    EXPECT_FALSE(fs::exists(SavePath()));
    EXPECT_FALSE(AnyKeyStored());
    EXPECT_EQ(SaveData::Instance->coins, 300.0f);

    // Deleting clears the disk and not the memory, so the next save moment writes the whole record
    // back, coins of 300 included.
    Engine::Get().SendToBackground();
    Restart();
    EXPECT_FALSE(Logged(kModified));
    EXPECT_EQ(SaveData::Instance->coins, 300.0f);
}

TEST_F(GPDataBaseTest, SaveAndLoadRoundTripToTheSameText) {
    SaveData record = RecordWithProgress();
    // Values that are hard to write exactly: 0.1 has no exact binary form, 3.4028235e38 is the
    // largest float and 1e-45 reads as the smallest one above zero. The name needs escapes and
    // holds a character of three bytes.
    record.coins = 0.1f;
    record.sfxVol = 3.4028235e38f;
    record.musicVol = 1e-45f;
    record.playerName = "Line\nbreak \"quoted\" \xe2\x82\xac";
    record.levelData.emplace_back(true);
    record.playerData[1].tireData.emplace_back(true);
    WriteTrustedSave(record);
    const std::string written = FileText();

    Restart();
    ASSERT_FALSE(Logged(kModified));
    GPDataBase::SaveProgress();

    // A single digit written differently after loading would change the digest and make an honest
    // save look edited.
    EXPECT_EQ(FileText(), written);
}

// JSON has no infinity: written as is, the next start would find a file it
// cannot read and reset the progress.
TEST_F(GPDataBaseTest, CashThatIsNotFiniteIsSavedAsZeroAndTheFileStillLoads) {
    Boot();
    SaveData::Instance->coins = std::numeric_limits<float>::infinity();
    // Needed to tell the outcomes apart, since a reset would also leave the coins at 0.
    SaveData::Instance->FirstTime = 1;

    GPDataBase::SaveProgress();
    Restart();

    EXPECT_FALSE(Logged(kModified));
    EXPECT_EQ(SaveData::Instance->coins, 0.0f);
    EXPECT_EQ(SaveData::Instance->FirstTime, 1);
}
