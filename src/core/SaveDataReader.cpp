/*
 * Fills a SaveData straight from parser events, without building a JSON tree. The parser calls
 * back for each key, value and bracket; frames_ holds the objects and lists now open, and a key
 * resolves to a pointer to its field, which waits in the frame until the value arrives. Values
 * under unknown keys are passed over, with skipDepth_ counting the brackets open inside them. A
 * callback that returns false stops the parse, and problem_ then says where and why. The record
 * may be partly filled by that time, so the caller hands in a copy.
 */
#include "core/SaveDataReader.h"

#include <charconv>
#include <limits>
#include <utility>

namespace {
using ListSlot = SaveDataReader::ListSlot;
using Slot = SaveDataReader::Slot;
using Target = SaveDataReader::Target;

// The names must match those SaveDataJson writes. A field without a line here is ignored on
// loading and keeps its old value, and the digest of the loaded record may then no longer match.
// The empty slot returned at the end marks an unknown key.
Slot FieldOf(SaveData* record, std::string_view key) {
    SaveData& r = *record;
    if (key == "FirstTime") return &r.FirstTime;
    if (key == "lastSelectedVehicle") return &r.lastSelectedVehicle;
    if (key == "playerData") return ListSlot(&r.playerData);
    if (key == "tpsData") return ListSlot(&r.tpsData);
    if (key == "gunData") return ListSlot(&r.gunData);
    if (key == "levelData") return ListSlot(&r.levelData);
    if (key == "hashOfSaveData") return &r.hashOfSaveData;
    if (key == "lastSelectedLevel") return &r.lastSelectedLevel;
    if (key == "coins") return &r.coins;
    if (key == "currentSelectedMode") return &r.currentSelectedMode;
    if (key == "musicVol") return &r.musicVol;
    if (key == "sfxVol") return &r.sfxVol;
    if (key == "currentSelectedAvatar") return &r.currentSelectedAvatar;
    if (key == "currentSelectedFlag") return &r.currentSelectedFlag;
    if (key == "playerName") return &r.playerName;
    if (key == "hero") return &r.hero;
    if (key == "playerAge") return &r.playerAge;
    if (key == "playerGender") return &r.playerGender;
    if (key == "lastSelectedControlSettings") return &r.lastSelectedControlSettings;
    if (key == "DefaultProfile") return &r.DefaultProfile;
    if (key == "UnlockedLevels") return &r.UnlockedLevels;
    return {};
}

Slot FieldOf(ShopItemRecord* item, std::string_view key) {
    if (key == "isUnlocked") return &item->isUnlocked;
    if (key == "steeringData") return ListSlot(&item->steeringData);
    if (key == "hornData") return ListSlot(&item->hornData);
    if (key == "flagData") return ListSlot(&item->flagData);
    if (key == "tireData") return ListSlot(&item->tireData);
    if (key == "lastSelectedTire") return &item->lastSelectedTire;
    if (key == "lastSelectedSteering") return &item->lastSelectedSteering;
    if (key == "lastSelectedHorn") return &item->lastSelectedHorn;
    if (key == "lastSelectedFlag") return &item->lastSelectedFlag;
    return {};
}

// Items and levels have just this one field, so a pointer to the flag stands for the whole
// element.
Slot FieldOf(bool* isUnlocked, std::string_view key) {
    if (key == "isUnlocked") return isUnlocked;
    return {};
}

Target ElementTarget(ShopItemRecord& item) { return &item; }
Target ElementTarget(ItemData& item) { return &item.isUnlocked; }
Target ElementTarget(LevelData& level) { return &level.isUnlocked; }

// A new element at the end of the list, and what its object in the text fills.
Target Append(const ListSlot& list) {
    // Elements start out locked until their text says otherwise. The returned pointer leads into
    // the vector and is good only until the next append to the same list; that holds because an
    // element's frame is popped before the next element begins.
    return std::visit([](auto* records) { return ElementTarget(records->emplace_back(false)); }, list);
}

bool FitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}
}  // namespace

// The state of an earlier parse is cleared first, so one reader can be used again. Text left over
// after the closing brace also counts as an error.
bool SaveDataReader::Read(std::string_view text) {
    frames_.clear();
    skipDepth_ = 0;
    problem_.clear();
    bool read = nlohmann::json::sax_parse(text.begin(), text.end(), this);
    if (!read && problem_.empty()) problem_ = "not valid JSON";
    return read;
}

// Common path of the plain values; the order of the checks matters. Skipped values pass first, a
// value with no open frame means the text is not an object, and a plain value inside a list is
// refused because the lists hold objects. `store` then runs only for a known key and returns false
// if the field has another type: "coins": true fails with the message "coins" holds true.
template <class Store>
bool SaveDataReader::Value(const char* what, Store store) {
    if (skipDepth_ > 0) return true;
    if (frames_.empty()) return Fail("not a JSON object");
    Frame& frame = frames_.back();
    if (frame.isList) return Fail(what);
    if (std::holds_alternative<std::monostate>(frame.pending)) return true;
    return store(frame.pending) || Fail(what);
}

// A known key may not hold null, though under an unknown key it passes like other values.
bool SaveDataReader::null() {
    return Value("null", [](Slot&) { return false; });
}

bool SaveDataReader::boolean(bool value) {
    return Value(value ? "true" : "false", [&](Slot& slot) {
        auto* field = std::get_if<bool*>(&slot);
        if (field) **field = value;
        return field != nullptr;
    });
}

bool SaveDataReader::number_integer(number_integer_t value) {
    return Value("a number of the wrong type or range", [&](Slot& slot) {
        // A whole number may fill a float field, so "coins": 5 is stored as 5.0f. An int32_t field
        // takes it only within range: 2147483648 is one too many and is refused.
        if (auto* field = std::get_if<float*>(&slot)) {
            **field = static_cast<float>(value);
            return true;
        }
        auto* field = std::get_if<int32_t*>(&slot);
        if (!field || !FitsInt32(value)) return false;
        **field = static_cast<int32_t>(value);
        return true;
    });
}

bool SaveDataReader::number_unsigned(number_unsigned_t value) {
    // The parser reports integers without a minus sign here, so ordinary values such as 0 or 5
    // take this path too. Those above the int64_t maximum are stopped before the cast, which would
    // turn them negative; going through Value still lets them pass under unknown keys.
    if (value > static_cast<number_unsigned_t>(std::numeric_limits<int64_t>::max()))
        return Value("a number out of range", [](Slot&) { return false; });
    return number_integer(static_cast<number_integer_t>(value));
}

// Floats are read from their text, not from the parser's double: rounding
// twice (text to double to float) could land on the neighbouring float, and
// the file would no longer match its digest.
bool SaveDataReader::number_float(number_float_t, const string_t& text) {
    return Value("a number of the wrong type or range", [&](Slot& slot) {
        auto* field = std::get_if<float*>(&slot);
        // A number with a fraction or exponent never fills an int32_t field, so "hero": 1.0 is
        // refused.
        if (!field) return false;
        float parsed = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The whole text must be used up, and a number beyond the float range, such as 1e40, is
        // refused rather than stored as infinity.
        if (error != std::errc() || end != text.data() + text.size()) return false;
        **field = parsed;
        return true;
    });
}

bool SaveDataReader::string(string_t& value) {
    return Value("a string", [&](Slot& slot) {
        auto* field = std::get_if<std::string*>(&slot);
        if (field) **field = std::move(value);
        return field != nullptr;
    });
}

// JSON text cannot hold binary values; the parser's interface asks for this callback all the same.
bool SaveDataReader::binary(binary_t&) { return Fail("binary data"); }

// An object is either nested in something skipped, the record itself, a new list element, or the
// value of a key. In the last case an unknown key starts skipping and a known one fails, because
// no field holds a single object.
bool SaveDataReader::start_object(std::size_t) {
    if (skipDepth_ > 0) {
        ++skipDepth_;
        return true;
    }
    if (frames_.empty()) {
        frames_.push_back({.object = &record_});
        return true;
    }
    Frame& parent = frames_.back();
    if (parent.isList) {
        // Taking the old count gives the element its index and leaves `count` at the index of the
        // next one. The push below may move the frames, so `parent` must not be used after it.
        size_t index = parent.count++;
        frames_.push_back({.index = index, .object = Append(parent.list)});
        return true;
    }
    if (std::holds_alternative<std::monostate>(parent.pending)) {
        skipDepth_ = 1;
        return true;
    }
    return Fail("an object");
}

// Keys occur only inside objects, so the top frame is an object here. Each key replaces the
// pending one; if a key appears twice, the later value wins.
bool SaveDataReader::key(string_t& name) {
    if (skipDepth_ > 0) return true;
    Frame& frame = frames_.back();
    frame.pending = std::visit([&](auto* target) { return FieldOf(target, name); }, frame.object);
    frame.pendingKey.assign(name);
    return true;
}

// Skipped brackets have no frame, so only the depth goes down. An unknown key holding {"a": [1]}
// takes skipDepth_ through 1, 2, 1 and 0, and normal reading goes on after that.
bool SaveDataReader::end_object() {
    if (skipDepth_ > 0)
        --skipDepth_;
    else
        frames_.pop_back();
    return true;
}

bool SaveDataReader::start_array(std::size_t) {
    if (skipDepth_ > 0) {
        ++skipDepth_;
        return true;
    }
    if (frames_.empty()) return Fail("not a JSON object");
    Frame& parent = frames_.back();
    if (parent.isList) return Fail("a list");
    if (std::holds_alternative<std::monostate>(parent.pending)) {
        skipDepth_ = 1;
        return true;
    }
    auto* list = std::get_if<ListSlot>(&parent.pending);
    if (!list) return Fail("a list");
    // The list in the text replaces the one in the record. Without the clear, loading over a
    // filled record or meeting the key twice would add to the old elements.
    std::visit([](auto* records) { records->clear(); }, *list);
    // `parent` and `list` point into frames_, so what the new frame needs is copied out before the
    // push can move them.
    frames_.push_back({.isList = true, .key = parent.pendingKey, .list = *list});
    return true;
}

// Lists and objects close alike: one level less to skip, or one frame less.
bool SaveDataReader::end_array() { return end_object(); }

bool SaveDataReader::parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    problem_ = std::string("not valid JSON: ") + error.what();
    return false;
}

// The result is false in every case, so callers can return it directly to stop the parse. With no
// frame open there is no path to name.
bool SaveDataReader::Fail(const char* what) {
    if (frames_.empty()) {
        problem_ = what;
        return false;
    }
    problem_ = "\"" + PathOfNextValue() + "\" holds " + what;
    return false;
}

// "gunData[0].lastSelectedHorn": the place in the record the next value was
// meant for.
std::string SaveDataReader::PathOfNextValue() const {
    std::string path;
    auto appendKey = [&](const std::string& key) {
        if (!path.empty()) path += '.';
        path += key;
    };
    auto appendIndex = [&](size_t index) { path += "[" + std::to_string(index) + "]"; };
    // Frame 0 is the record itself and adds nothing to the path. For gunData[0].lastSelectedHorn
    // the loop adds "gunData" from the list's frame and "[0]" from the element's, and the pending
    // key of the last frame follows below.
    for (size_t i = 1; i < frames_.size(); ++i) {
        // An element's frame sits right above its list's frame.
        if (frames_[i].isList)
            appendKey(frames_[i].key);
        else
            appendIndex(frames_[i].index);
    }
    const Frame& last = frames_.back();
    // Inside a list the failing value has no frame yet, so the count is its index: a plain number
    // after two elements of gunData is reported as gunData[2].
    if (last.isList)
        appendIndex(last.count);
    else
        appendKey(last.pendingKey);
    return path;
}
