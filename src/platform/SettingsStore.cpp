/*
 * Serves settings from one in-memory map that is filled from disk at the first access. Setters
 * change only the map and mark it dirty; the file is replaced as a whole on Flush, or on pause and
 * quit if something changed. Each access goes through EnsureLoaded first, because a load clears
 * the map and would wipe a value set before it.
 */
#include "platform/SettingsStore.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <variant>

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/EngineSystem.h"
#include "platform/Log.h"
#include "platform/SettingsFile.h"
#include "platform/Utf8.h"

namespace {
using Value = SettingsFile::Value;

// Joins the engine's systems when constructed, which is how the pause and quit hooks reach it.
class Store : public EngineSystem {
  public:
    SettingsFile::Values values;
    // Means that loading was tried, not that it succeeded.
    bool loaded = false;
    // Cleared only by a successful write or by Unload. After a failed write it stays set, so the
    // next pause or quit tries again.
    bool dirty = false;
    // The file is there but could not be read (a disk error, not damage): it may
    // hold the player's settings, so nothing is written over it in this run.
    bool unreadable = false;

    Store() { Engine::Get().AddSystem(this); }

    // The store goes to disk when the app leaves the screen or quits, as a
    // phone would; a process killed in the background then loses nothing.
    void AppPaused(bool paused) override {
        if (paused && dirty) Write();
    }
    void AppQuitting() override {
        if (dirty) Write();
    }

    // The flag goes up before the file is touched, so a missing, damaged or unreadable file is
    // handled and logged once, not at each access.
    void EnsureLoaded() {
        if (loaded) return;
        loaded = true;
        unreadable = false;
        values.clear();
        std::string path = SettingsStore::FilePath();
        if (!AtomicFile::Exists(path)) return;
        auto text = AtomicFile::Read(path);
        if (!text) {
            unreadable = true;
            Log::Error("Settings file " + path + " could not be read (" + std::strerror(errno) +
                       "); playing with default settings, and it is not written in this run");
            return;
        }
        auto contents = SettingsFile::Read(*text);
        if (!contents) {
            SetAside(path);
            return;
        }
        // Loading leaves dirty alone, so dropped keys stay in the file until the next write
        // replaces it with this map.
        values = std::move(contents->values);
        for (const auto& key : contents->droppedKeys)
            Log::Warning("Setting '" + key + "' in " + path +
                         " is not a number a float can hold; it is left out");
    }

    // The clock count in the new name keeps earlier damaged copies from being replaced. Renaming
    // through an error_code reports failure without throwing, so the game starts with empty
    // settings either way.
    void SetAside(const std::string& path) {
        auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
        std::string aside = path + ".damaged-" + std::to_string(stamp);
        std::error_code ec;
        std::filesystem::rename(path, aside, ec);
        if (ec)
            Log::Error("Settings file " + path + " is damaged and could not be kept aside (" + ec.message() +
                       "); starting with empty settings");
        else
            Log::Warning("Settings file " + path + " is damaged; kept as " + aside +
                         ", starting with empty settings");
        values.clear();
    }

    bool Write() {
        // A Flush may be the first call of the run; without this load it would write an empty map
        // over the player's file.
        EnsureLoaded();
        if (unreadable) {
            Log::Warning("Settings not written: " + SettingsStore::FilePath() +
                         " could not be read at start and is kept as it is");
            return false;
        }
        if (!AtomicFile::Write(SettingsStore::FilePath(), SettingsFile::Write(values))) return false;
        dirty = false;
        return true;
    }

    // The stored type must match exactly, with no conversion: a key set as int 3 gives GetFloat
    // its fallback, not 3.0.
    template <class T>
    T Get(const std::string& key, const T& fallback) {
        EnsureLoaded();
        auto it = values.find(key);
        if (it == values.end()) return fallback;
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        return fallback;
    }

    // Replaces the old value together with its type, so a key can change from int to string.
    template <class T>
    void Set(const std::string& key, T value) {
        EnsureLoaded();
        values[key] = std::move(value);
        dirty = true;
    }
};

// Built on first use, so the store registers with the engine at the first settings call that needs
// it, not during static initialization.
Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

int SettingsStore::GetInt(const std::string& key, int fallback) { return TheStore().Get<int>(key, fallback); }
float SettingsStore::GetFloat(const std::string& key, float fallback) {
    return TheStore().Get<float>(key, fallback);
}
std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) {
    return TheStore().Get<std::string>(key, fallback);
}
void SettingsStore::SetInt(const std::string& key, int value) { TheStore().Set<int>(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) {
    // JSON has no spelling for these; written, they would damage the whole file.
    CB_CHECK_OR_RETURN(std::isfinite(value),
                       "Setting '" + key + "' not stored: the value is not a finite number");
    TheStore().Set<float>(key, value);
}
void SettingsStore::SetString(const std::string& key, const std::string& value) {
    // The file is JSON, which holds UTF-8 only: one such value would make
    // every later write of the whole store fail.
    CB_CHECK_OR_RETURN(Utf8::IsValid(value), "Setting '" + key + "' not stored: the text is not valid UTF-8");
    TheStore().Set<std::string>(key, value);
}

// True for a value of whatever type, so a getter of another type can still return its fallback for
// this key.
bool SettingsStore::HasKey(const std::string& key) {
    TheStore().EnsureLoaded();
    return TheStore().values.count(key) > 0;
}

void SettingsStore::DeleteAll() {
    // Loading first matters here too: a load after the clear would bring the old settings back.
    TheStore().EnsureLoaded();
    TheStore().values.clear();
    TheStore().dirty = true;
}

// Writes even when nothing changed, unlike the pause and quit hooks.
bool SettingsStore::Flush() { return TheStore().Write(); }

std::string SettingsStore::FilePath() { return AppPaths::InDataFolder("settings.json"); }

// Changes not yet written are lost, since dirty is cleared without a write; call Flush first to
// keep them.
void SettingsStore::Unload() {
    TheStore().loaded = false;
    TheStore().dirty = false;
    TheStore().unreadable = false;
    TheStore().values.clear();
}
