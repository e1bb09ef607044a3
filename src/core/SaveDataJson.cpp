/*
 * Turns the record into indented JSON text and reads such text back. Write sends each field
 * through Field, which either lets TextWriter append a plain value or calls the Write function for
 * a list or a nested record, so the text grows from front to back in a single string. Overwrite
 * hands the parsing to SaveDataReader and works on a copy, which replaces the record only on
 * success. GPDataBase hashes the output, so a change to its layout changes the digest too.
 */
#include "core/SaveDataJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/SaveDataReader.h"
#include "platform/JsonFloat.h"
#include "platform/Log.h"

namespace {
// Appends indented JSON straight to one string. A save is written twice (once
// for the digest, once for the file), and building a JSON tree each time would
// cost more than the rest of the save.
class TextWriter {
  public:
    std::string text;

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginList() { Open('['); }
    void EndList() { Close(']'); }

    // The key is written without escaping, so it must be a plain name, as the literals passed in
    // here are.
    void Key(const char* key) {
        NextLine();
        text += '"';
        text += key;
        text += "\": ";
    }
    // A list element starts on a line of its own.
    void Element() { NextLine(); }

    void Write(bool value) { text += value ? "true" : "false"; }
    void Write(int32_t value) {
        // Sixteen characters hold any int32_t: the longest, -2147483648, takes eleven. to_chars
        // adds no terminator, so its end pointer sets the length.
        char digits[16];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
    void Write(float value) {
        // JSON has no form for infinity or NaN. The snapshot and the file both get 0 this way, so
        // the digest still matches after loading, while the record in memory keeps its value until
        // then.
        if (!std::isfinite(value)) {
            Log::Warning("A saved number is not finite; it is saved as 0");
            value = 0.0f;
        }
        text += FloatToJson(value).dump();
    }
    void Write(const std::string& value) {
        // dump throws before anything is appended, so the handler continues from an undamaged
        // `text`.
        try {
            text += nlohmann::json(value).dump();
        } catch (const nlohmann::json::type_error&) {
            // Only text that is not valid UTF-8 gets here: save it with the bad
            // bytes replaced rather than lose the whole save.
            Log::Warning("A saved text is not valid UTF-8; it is saved with the bad bytes replaced");
            text += nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    }

  private:
    static constexpr int kIndent = 2;

    void Open(char bracket) {
        text += bracket;
        ++depth_;
        empty_ = true;
    }
    // An empty container closes on the same line, as in "tireData": []. Afterwards empty_ is
    // false, because the container just closed is itself an entry of its parent; that is why one
    // flag serves all depths.
    void Close(char bracket) {
        --depth_;
        if (!empty_) {
            text += '\n';
            text.append(static_cast<size_t>(depth_ * kIndent), ' ');
        }
        text += bracket;
        empty_ = false;
    }
    // The first entry gets only a line break and later ones a comma before it, so no comma is left
    // at the end. At depth 2 the entry starts after four spaces.
    void NextLine() {
        text += empty_ ? "\n" : ",\n";
        text.append(static_cast<size_t>(depth_ * kIndent), ' ');
        empty_ = false;
    }

    int depth_ = 0;
    bool empty_ = true;
};

void Write(TextWriter& out, const ItemData& item);
void Write(TextWriter& out, const LevelData& level);
void Write(TextWriter& out, const ShopItemRecord& item);

template <class Record>
void Write(TextWriter& out, const std::vector<Record>& records) {
    out.BeginList();
    for (const auto& record : records) {
        out.Element();
        Write(out, record);
    }
    out.EndList();
}

// Value is deduced exactly, so a number reaches the overload of its own type and is not converted
// on the way; lists and nested records go to the free Write functions.
template <class Value>
void Field(TextWriter& out, const char* key, const Value& value) {
    out.Key(key);
    if constexpr (std::is_same_v<Value, bool> || std::is_same_v<Value, int32_t> ||
                  std::is_same_v<Value, float> || std::is_same_v<Value, std::string>)
        out.Write(value);
    else
        Write(out, value);
}

void Write(TextWriter& out, const ItemData& item) {
    out.BeginObject();
    Field(out, "isUnlocked", item.isUnlocked);
    out.EndObject();
}

void Write(TextWriter& out, const LevelData& level) {
    out.BeginObject();
    Field(out, "isUnlocked", level.isUnlocked);
    out.EndObject();
}

void Write(TextWriter& out, const ShopItemRecord& item) {
    out.BeginObject();
    Field(out, "isUnlocked", item.isUnlocked);
    Field(out, "steeringData", item.steeringData);
    Field(out, "hornData", item.hornData);
    Field(out, "flagData", item.flagData);
    Field(out, "tireData", item.tireData);
    Field(out, "lastSelectedTire", item.lastSelectedTire);
    Field(out, "lastSelectedSteering", item.lastSelectedSteering);
    Field(out, "lastSelectedHorn", item.lastSelectedHorn);
    Field(out, "lastSelectedFlag", item.lastSelectedFlag);
    out.EndObject();
}
}  // namespace

namespace SaveDataJson {

// Key names and their order are part of the hashed text. After renaming, moving or adding a field
// here, the digest computed for an existing file differs from the stored one, and LoadProgress
// resets that progress.
std::string Write(const SaveData& r) {
    TextWriter out;
    // This is only a starting size that saves reallocations: three shop items and no levels
    // reserve 1024 + 1200 = 2224 bytes, and longer text still grows the string.
    out.text.reserve(1024 + 400 * (r.playerData.size() + r.tpsData.size() + r.gunData.size()) +
                     60 * r.levelData.size());
    out.BeginObject();
    Field(out, "FirstTime", r.FirstTime);
    Field(out, "lastSelectedVehicle", r.lastSelectedVehicle);
    Field(out, "playerData", r.playerData);
    Field(out, "tpsData", r.tpsData);
    Field(out, "gunData", r.gunData);
    Field(out, "levelData", r.levelData);
    Field(out, "hashOfSaveData", r.hashOfSaveData);
    Field(out, "lastSelectedLevel", r.lastSelectedLevel);
    Field(out, "coins", r.coins);
    Field(out, "currentSelectedMode", r.currentSelectedMode);
    Field(out, "musicVol", r.musicVol);
    Field(out, "sfxVol", r.sfxVol);
    Field(out, "currentSelectedAvatar", r.currentSelectedAvatar);
    Field(out, "currentSelectedFlag", r.currentSelectedFlag);
    Field(out, "playerName", r.playerName);
    Field(out, "hero", r.hero);
    Field(out, "playerAge", r.playerAge);
    Field(out, "playerGender", r.playerGender);
    Field(out, "lastSelectedControlSettings", r.lastSelectedControlSettings);
    Field(out, "DefaultProfile", r.DefaultProfile);
    Field(out, "UnlockedLevels", r.UnlockedLevels);
    out.EndObject();
    // The move is needed because a member of a local object would otherwise be copied on return.
    return std::move(out.text);
}

bool Overwrite(SaveData& record, std::string_view text, std::string& problem) {
    problem.clear();
    if (text.empty()) return true;
    // Starting from a copy gives missing keys their present values, and a failure halfway through
    // the text leaves `record` as it was.
    SaveData read = record;
    SaveDataReader reader(read);
    if (!reader.Read(text)) {
        problem = reader.problem();
        return false;
    }
    record = std::move(read);
    return true;
}

}  // namespace SaveDataJson
