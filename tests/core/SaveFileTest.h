// Fixture for the save file tests: boots the game over the test's data folder,
// restarts it as a new run of the app, and reads and edits the file the way a
// player with a text editor would.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "GameTest.h"
#include "content/GameContent.h"
#include "core/GPDataBase.h"
#include "core/GameBoot.h"
#include "core/GameStatics.h"
#include "core/SaveData.h"
#include "core/StoredKeys.h"
#include "platform/AtomicFile.h"
#include "platform/SettingsStore.h"

class SaveFileTest : public GameTest {
  protected:
    static constexpr const char* kModified = "Save file modification detected, Resetting your progress !";

    // What identifies one version of the file: a rewrite, even with the same
    // text, gets a new inode from the rename.
    struct FileStamp {
        ino_t inode = 0;
        int64_t modifiedNs = 0;
        std::string text;
        bool operator==(const FileStamp&) const = default;
    };

    void SetUp() override {
        GameTest::SetUp();
        RegisterGameContent();
    }

    static void Boot() { GameBoot::Init(); }

    // A new run of the app: nothing survives but the data folder.
    void Restart() {
        Engine::Reset();
        ResetGameStatics();
        SettingsStore::Unload();
        Log::ClearCapture();
        Boot();
    }

    static std::string SavePath() { return GPDataBase::GetSavePath(); }
    static std::string FileText() { return AtomicFile::Read(SavePath()).value_or(""); }
    static nlohmann::ordered_json FileJson() { return nlohmann::ordered_json::parse(FileText()); }
    static void WriteFileText(const std::string& text) { ASSERT_TRUE(AtomicFile::Write(SavePath(), text)); }
    static void EditFile(const std::function<void(nlohmann::ordered_json&)>& edit) {
        auto doc = FileJson();
        edit(doc);
        WriteFileText(doc.dump(4));
    }

    // Leaves behind the file the game itself writes for `record`.
    static void WriteTrustedSave(const SaveData& record) {
        SaveData::Instance = std::make_unique<SaveData>(record);
        GPDataBase::SaveProgress();
        SaveData::Instance.reset();
    }

    static SaveData RecordWithProgress() {
        SaveData record;
        record.FirstTime = 1;
        record.coins = 1234.5f;
        record.playerName = "Zo\xc3\xab";
        record.playerAge = 23;
        record.musicVol = 0.3f;
        record.lastSelectedLevel = 2;
        for (int i = 0; i < 3; ++i) {
            record.playerData.emplace_back(i < 2);
            record.tpsData.emplace_back(i == 0);
            record.gunData.emplace_back(i == 0);
        }
        return record;
    }

    static FileStamp Stamp() {
        struct stat info {};
        if (::stat(SavePath().c_str(), &info) != 0) return {};
        return {info.st_ino, int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, FileText()};
    }

    // One key of each type, the game's and the services', flushed to disk.
    static void StoreKeys() {
        StoredKeys::UnlockedLevels.Set(3);
        StoredKeys::Sound.Set(0.5f);
        StoredKeys::SelectedName.Set("Rider");
        StoredKeys::gad_has_consent_for_cookies.Set(1);
        StoredKeys::UserCountry.Set("DE");
        ASSERT_TRUE(SettingsStore::Flush());
    }

    // Asks the disk, not the store's memory.
    static bool AnyKeyStored() {
        SettingsStore::Unload();
        return StoredKeys::UnlockedLevels.Exists() || StoredKeys::Sound.Exists() ||
               StoredKeys::SelectedName.Exists() || StoredKeys::gad_has_consent_for_cookies.Exists() ||
               StoredKeys::UserCountry.Exists();
    }

    static bool DigestIsLowerCaseHex(const std::string& digest) {
        return digest.size() == 64 && digest.find_first_not_of("0123456789abcdef") == std::string::npos;
    }
};
