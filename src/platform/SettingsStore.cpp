#include "platform/SettingsStore.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/EngineSystem.h"
#include "platform/JsonFloat.h"
#include "platform/Log.h"

namespace {
using Value = std::variant<int, float, std::string>;

class Store : public EngineSystem {
  public:
    std::map<std::string, Value> values;
    bool loaded = false;
    bool dirty = false;

    Store() { Engine::Get().AddSystem(this); }

    // The store goes to disk when the app leaves the screen or quits, as a
    // phone would; a process killed in the background then loses nothing.
    void AppPaused(bool paused) override {
        if (paused && dirty) Write();
    }
    void AppQuitting() override {
        if (dirty) Write();
    }

    void EnsureLoaded() {
        if (loaded) return;
        loaded = true;
        values.clear();
        std::string path = SettingsStore::FilePath();
        if (!AtomicFile::Exists(path)) return;
        auto text = AtomicFile::Read(path);
        if (!text || !Parse(*text)) SetAside(path);
    }

    bool Parse(const std::string& text) {
        auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) return false;
        std::map<std::string, Value> parsed;
        for (auto& [key, entry] : doc.items()) {
            if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) return false;
            const auto& type = entry["type"];
            const auto& value = entry["value"];
            if (type == "int" && IsInt32(value))
                parsed[key] = value.get<int>();
            else if (type == "float" && value.is_number())
                parsed[key] = value.get<float>();
            else if (type == "string" && value.is_string())
                parsed[key] = value.get<std::string>();
            else
                return false;
        }
        values = std::move(parsed);
        return true;
    }

    static bool IsInt32(const nlohmann::json& value) {
        if (value.is_number_unsigned()) return value.get<uint64_t>() <= std::numeric_limits<int>::max();
        if (!value.is_number_integer()) return false;
        int64_t v = value.get<int64_t>();
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }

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
        EnsureLoaded();
        nlohmann::ordered_json doc = nlohmann::ordered_json::object();
        for (auto& [key, value] : values) {
            nlohmann::ordered_json entry;
            if (auto* i = std::get_if<int>(&value))
                entry = {{"type", "int"}, {"value", *i}};
            else if (auto* f = std::get_if<float>(&value))
                entry = {{"type", "float"}, {"value", FloatToJson(*f)}};
            else
                entry = {{"type", "string"}, {"value", std::get<std::string>(value)}};
            doc[key] = entry;
        }
        if (!AtomicFile::Write(SettingsStore::FilePath(), doc.dump(2))) return false;
        dirty = false;
        return true;
    }

    template <class T>
    T Get(const std::string& key, const T& fallback) {
        EnsureLoaded();
        auto it = values.find(key);
        if (it == values.end()) return fallback;
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        return fallback;
    }

    template <class T>
    void Set(const std::string& key, T value) {
        EnsureLoaded();
        values[key] = std::move(value);
        dirty = true;
    }
};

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
    TheStore().Set<std::string>(key, value);
}

bool SettingsStore::HasKey(const std::string& key) {
    TheStore().EnsureLoaded();
    return TheStore().values.count(key) > 0;
}

void SettingsStore::DeleteAll() {
    TheStore().EnsureLoaded();
    TheStore().values.clear();
    TheStore().dirty = true;
}

bool SettingsStore::Flush() { return TheStore().Write(); }

std::string SettingsStore::FilePath() { return AppPaths::InDataFolder("settings.json"); }

void SettingsStore::Unload() {
    TheStore().loaded = false;
    TheStore().dirty = false;
    TheStore().values.clear();
}
