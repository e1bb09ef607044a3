/*
 * Keeps the record in SaveData::Instance on disk as JSON text that carries its own digest. Saving
 * hashes a snapshot of the record, stores the digest in the record and writes the whole; loading
 * fills the record from the file, then hashes it again and compares. Damaged text or a wrong
 * digest ends in a fresh record that is written out at once. Saving and loading need
 * SaveData::Instance to exist, and a failed read sets a flag that holds back both saving and
 * deleting.
 */
#include "core/GPDataBase.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "core/SaveData.h"
#include "core/SaveDataJson.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/Sha256.h"
#include "platform/WallClock.h"

namespace {
// A file that cannot be read as a record is reset like an edited one, but its
// text is moved aside first: it may be the player's real progress, damaged.
void KeepDamagedFile(const std::string& path, const std::string& problem) {
    // The tick count in the name keeps files set aside at different times apart.
    auto stamp = WallClock::NowTicks();
    std::string aside = path + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        Log::Error("Save file " + path + " is damaged (" + problem +
                   ") and could not be kept aside: " + ec.message());
        return;
    }
    Log::Warning("Save file " + path + " is damaged (" + problem + "); kept as " + aside);
}

// Set when the file is there but the disk would not give its text: it may be
// the player's whole progress, so this run neither writes over it nor clears
// the stored keys that belong with it.
bool unreadableSave = false;

bool HeldBack(const std::string& what) {
    if (!unreadableSave) return false;
    Log::Warning(what + " skipped: the save file " + GPDataBase::GetSavePath() +
                 " could not be read at start and is kept as it is until a start that can read it");
    return true;
}

// Only the expected digest comes from `record`; the hashed text is built from SaveData::Instance,
// so the caller must pass that same object.
bool DigestMatches(const SaveData& record) {
    return GPDataBase::HashGenerator(GPDataBase::SaveObjectJSON()) == record.hashOfSaveData;
}
}  // namespace

std::string GPDataBase::GetSavePath() { return AppPaths::InDataFolder("SavedGame.json"); }

std::string GPDataBase::SaveObjectJSON() {
    CB_CHECK_OR_RETURN(SaveData::Instance, "There is no saved game record yet", std::string());
    return SaveDataJson::Write(SaveData::Instance->SaveObjectCreator());
}

std::string GPDataBase::HashGenerator(const std::string& text) { return Sha256::Hex(text); }

void GPDataBase::SaveProgress() {
    CB_CHECK_OR_RETURN(SaveData::Instance, "There is no saved game record to save yet");
    if (HeldBack("Save")) return;
    SaveData& record = *SaveData::Instance;
    // The digest must be in the record before the full text is made. An older digest still in the
    // record does no harm, because the hashed snapshot leaves it out.
    record.hashOfSaveData = HashGenerator(SaveObjectJSON());
    std::string text = SaveDataJson::Write(record);
    Log::Info(text);
    std::string path = GetSavePath();
    if (!AtomicFile::Write(path, text))
        Log::Error("Could not write the save file " + path +
                   "; the progress stays in memory and is saved again at the next chance");
}

void GPDataBase::LoadProgress() {
    CB_CHECK_OR_RETURN(SaveData::Instance, "There is no saved game record to load into yet");
    std::string path = GetSavePath();
    // Cleared before anything else, or the SaveProgress just below could be held back by an
    // earlier load.
    unreadableSave = false;
    if (!AtomicFile::Exists(path)) {
        SaveProgress();
        return;
    }
    std::optional<std::string> text = AtomicFile::Read(path);
    if (!text) {
        unreadableSave = true;
        Log::Error("Save file " + path + " could not be read (" + std::strerror(errno) +
                   "); playing on a fresh record, and nothing is saved in this run");
        return;
    }
    std::string problem;
    bool readable = SaveDataJson::Overwrite(*SaveData::Instance, *text, problem);
    if (!readable) KeepDamagedFile(path, problem);
    // Text that parses can still fail here: an empty file counts as readable and changes nothing,
    // so a fresh record has no digest to match and is reset.
    if (!readable || !DigestMatches(*SaveData::Instance)) {
        // On a digest mismatch the record already holds the file's values, so the whole object is
        // replaced. DeleteProgress must come before SaveProgress, or it would remove the file just
        // written.
        SaveData::Instance = std::make_unique<SaveData>();
        DeleteProgress();
        SaveProgress();
        Log::Warning("Save file modification detected, Resetting your progress !");
    }
    Log::Info("Game save file successfully loaded from: " + path);
}

void GPDataBase::DeleteProgress() {
    if (HeldBack("Clearing the progress")) return;
    std::string path = GetSavePath();
    if (AtomicFile::Exists(path) && !AtomicFile::Remove(path))
        Log::Error("Could not delete the save file " + path);
    SettingsStore::DeleteAll();
    SettingsStore::Flush();
}

void GPDataBase::ResetStatics() { unreadableSave = false; }
