#include "core/SaveDataJson.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/JsonFloat.h"
#include "platform/Log.h"

namespace {
using Json = nlohmann::ordered_json;

Json ToJson(const ItemData& item) { return Json{{"isUnlocked", item.isUnlocked}}; }
Json ToJson(const LevelData& level) { return Json{{"isUnlocked", level.isUnlocked}}; }

template <class Record>
Json ListToJson(const std::vector<Record>& records);

Json ToJson(const ShopItemRecord& item) {
    Json j = Json::object();
    j["isUnlocked"] = item.isUnlocked;
    j["steeringData"] = ListToJson(item.steeringData);
    j["hornData"] = ListToJson(item.hornData);
    j["flagData"] = ListToJson(item.flagData);
    j["tireData"] = ListToJson(item.tireData);
    j["lastSelectedTire"] = item.lastSelectedTire;
    j["lastSelectedSteering"] = item.lastSelectedSteering;
    j["lastSelectedHorn"] = item.lastSelectedHorn;
    j["lastSelectedFlag"] = item.lastSelectedFlag;
    return j;
}

template <class Record>
Json ListToJson(const std::vector<Record>& records) {
    Json list = Json::array();
    for (const auto& record : records) list.push_back(ToJson(record));
    return list;
}

Json ToJson(const SaveData& r) {
    Json j = Json::object();
    j["FirstTime"] = r.FirstTime;
    j["lastSelectedVehicle"] = r.lastSelectedVehicle;
    j["playerData"] = ListToJson(r.playerData);
    j["tpsData"] = ListToJson(r.tpsData);
    j["gunData"] = ListToJson(r.gunData);
    j["levelData"] = ListToJson(r.levelData);
    j["hashOfSaveData"] = r.hashOfSaveData;
    j["lastSelectedLevel"] = r.lastSelectedLevel;
    j["coins"] = FloatToJson(r.coins);
    j["currentSelectedMode"] = r.currentSelectedMode;
    j["musicVol"] = FloatToJson(r.musicVol);
    j["sfxVol"] = FloatToJson(r.sfxVol);
    j["currentSelectedAvatar"] = r.currentSelectedAvatar;
    j["currentSelectedFlag"] = r.currentSelectedFlag;
    j["playerName"] = r.playerName;
    j["hero"] = r.hero;
    j["playerAge"] = r.playerAge;
    j["playerGender"] = r.playerGender;
    j["lastSelectedControlSettings"] = r.lastSelectedControlSettings;
    j["DefaultProfile"] = r.DefaultProfile;
    j["UnlockedLevels"] = r.UnlockedLevels;
    return j;
}

// Reads the keys of one JSON object into fields, stopping at the first value
// that does not fit its field.
class FieldReader {
  public:
    FieldReader(const Json& object, std::string& problem, std::string context)
        : object_(object), problem_(problem), context_(std::move(context)) {}

    bool Fits() const { return problem_.empty(); }

    template <class Field>
    void Read(const char* key, Field& field) {
        if (!Fits()) return;
        auto it = object_.find(key);
        if (it == object_.end()) return;
        if (!Convert(*it, field, context_ + key) && problem_.empty()) Complain(context_ + key, *it);
    }

  private:
    void Complain(const std::string& where, const Json& value) {
        constexpr size_t kShown = 60;
        std::string shown = value.dump();
        if (shown.size() > kShown) shown = shown.substr(0, kShown) + "...";
        problem_ = "\"" + where + "\" holds " + shown;
    }

    bool Convert(const Json& value, bool& field, const std::string&) {
        if (!value.is_boolean()) return false;
        field = value.get<bool>();
        return true;
    }

    bool Convert(const Json& value, int32_t& field, const std::string&) {
        if (value.is_number_unsigned()) {
            auto n = value.get<uint64_t>();
            if (n > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
            field = static_cast<int32_t>(n);
            return true;
        }
        if (!value.is_number_integer()) return false;
        auto n = value.get<int64_t>();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
        field = static_cast<int32_t>(n);
        return true;
    }

    bool Convert(const Json& value, float& field, const std::string&) {
        // Anything closer to the float range than half a step past its largest
        // value rounds to a finite float; the written form of that largest value
        // itself lies just above it as a double.
        constexpr double kLimit = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
        if (!value.is_number()) return false;
        double n = value.get<double>();
        if (!std::isfinite(n) || std::fabs(n) >= kLimit) return false;
        field = static_cast<float>(n);
        return true;
    }

    bool Convert(const Json& value, std::string& field, const std::string&) {
        if (!value.is_string()) return false;
        field = value.get<std::string>();
        return true;
    }

    template <class Record>
    bool Convert(const Json& value, std::vector<Record>& field, const std::string& where) {
        if (!value.is_array()) return false;
        std::vector<Record> records;
        records.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            std::string at = where + "[" + std::to_string(i) + "]";
            if (!value[i].is_object()) {
                Complain(at, value[i]);
                return false;
            }
            records.emplace_back(false);
            if (!ReadRecord(value[i], records.back(), at)) return false;
        }
        field = std::move(records);
        return true;
    }

    bool ReadRecord(const Json& value, ItemData& item, const std::string& where) {
        return ReadOwnership(value, item.isUnlocked, where);
    }
    bool ReadRecord(const Json& value, LevelData& level, const std::string& where) {
        return ReadOwnership(value, level.isUnlocked, where);
    }
    bool ReadOwnership(const Json& value, bool& isUnlocked, const std::string& where) {
        FieldReader reader(value, problem_, where + ".");
        reader.Read("isUnlocked", isUnlocked);
        return reader.Fits();
    }

    bool ReadRecord(const Json& value, ShopItemRecord& item, const std::string& where) {
        FieldReader reader(value, problem_, where + ".");
        reader.Read("isUnlocked", item.isUnlocked);
        reader.Read("steeringData", item.steeringData);
        reader.Read("hornData", item.hornData);
        reader.Read("flagData", item.flagData);
        reader.Read("tireData", item.tireData);
        reader.Read("lastSelectedTire", item.lastSelectedTire);
        reader.Read("lastSelectedSteering", item.lastSelectedSteering);
        reader.Read("lastSelectedHorn", item.lastSelectedHorn);
        reader.Read("lastSelectedFlag", item.lastSelectedFlag);
        return reader.Fits();
    }

    const Json& object_;
    std::string& problem_;
    std::string context_;
};
}  // namespace

namespace SaveDataJson {

std::string Write(const SaveData& record) {
    Json doc = ToJson(record);
    try {
        return doc.dump(4);
    } catch (const Json::type_error&) {
        // Only a name that is not valid UTF-8 gets here: write it with the bad
        // bytes replaced rather than lose the whole save.
        Log::Warning("The player name is not valid UTF-8; it is saved with the bad bytes replaced");
        return doc.dump(4, ' ', false, Json::error_handler_t::replace);
    }
}

bool Overwrite(SaveData& record, std::string_view text, std::string& problem) {
    problem.clear();
    if (text.empty()) return true;
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        problem = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    SaveData read = record;
    FieldReader reader(doc, problem, "");
    reader.Read("FirstTime", read.FirstTime);
    reader.Read("lastSelectedVehicle", read.lastSelectedVehicle);
    reader.Read("playerData", read.playerData);
    reader.Read("tpsData", read.tpsData);
    reader.Read("gunData", read.gunData);
    reader.Read("levelData", read.levelData);
    reader.Read("hashOfSaveData", read.hashOfSaveData);
    reader.Read("lastSelectedLevel", read.lastSelectedLevel);
    reader.Read("coins", read.coins);
    reader.Read("currentSelectedMode", read.currentSelectedMode);
    reader.Read("musicVol", read.musicVol);
    reader.Read("sfxVol", read.sfxVol);
    reader.Read("currentSelectedAvatar", read.currentSelectedAvatar);
    reader.Read("currentSelectedFlag", read.currentSelectedFlag);
    reader.Read("playerName", read.playerName);
    reader.Read("hero", read.hero);
    reader.Read("playerAge", read.playerAge);
    reader.Read("playerGender", read.playerGender);
    reader.Read("lastSelectedControlSettings", read.lastSelectedControlSettings);
    reader.Read("DefaultProfile", read.DefaultProfile);
    reader.Read("UnlockedLevels", read.UnlockedLevels);
    if (!reader.Fits()) return false;
    record = std::move(read);
    return true;
}

}  // namespace SaveDataJson
