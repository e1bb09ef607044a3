/*
 * Turns the settings map into JSON text and back. Reading judges the text as a whole: one entry
 * with a wrong shape or type rejects everything, while a float entry whose number is too large is
 * only listed by key, so the other settings survive it. Writing walks the map in key order, so
 * equal maps give equal text.
 */
#include "platform/SettingsFile.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/JsonFloat.h"

namespace {
// The parser keeps whole numbers without a minus sign as unsigned, so those are compared first as
// uint64_t. 2147483647 passes; 2147483648 is refused instead of wrapping in get<int>().
bool IsInt32(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= std::numeric_limits<int>::max();
    if (!value.is_number_integer()) return false;
    int64_t v = value.get<int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// A double beyond the float range would turn into infinity, which no file can hold.
bool FitsFloat(const nlohmann::json& value) {
    double v = value.get<double>();
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}
}  // namespace

namespace SettingsFile {

std::optional<Contents> Read(std::string_view text) {
    // With exceptions turned off, malformed text comes back as a discarded value.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    Contents contents;
    for (auto& [key, entry] : doc.items()) {
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) return std::nullopt;
        const auto& type = entry["type"];
        const auto& value = entry["value"];
        if (type == "int" && IsInt32(value))
            contents.values[key] = value.get<int>();
        else if (type == "float" && value.is_number() && FitsFloat(value))
            contents.values[key] = static_cast<float>(value.get<double>());
        else if (type == "float" && value.is_number())
            contents.droppedKeys.push_back(key);
        else if (type == "string" && value.is_string())
            contents.values[key] = value.get<std::string>();
        else
            return std::nullopt;
    }
    return contents;
}

std::string Write(const Values& values) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) {
        nlohmann::ordered_json entry;
        if (auto* i = std::get_if<int>(&value)) {
            entry = {{"type", "int"}, {"value", *i}};
        } else if (auto* f = std::get_if<float>(&value)) {
            if (!std::isfinite(*f)) continue;
            entry = {{"type", "float"}, {"value", FloatToJson(*f)}};
        } else {
            // This branch takes the value to be a string; another alternative in Value would need
            // its own branch, or std::get throws.
            entry = {{"type", "string"}, {"value", std::get<std::string>(value)}};
        }
        doc[key] = entry;
    }
    // The default error handler would throw on bytes that are not UTF-8.
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace SettingsFile
