// The text form of the settings store, "settings.json": one JSON object that
// maps each key to {"type": "int"|"float"|"string", "value": ...}. Writing
// gives only text that reading takes back whole.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace SettingsFile {
using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value>;

struct Contents {
    Values values;
    // Keys left out because their number does not fit their type; the rest of
    // the file is good.
    std::vector<std::string> droppedKeys;
};

// Nothing when the text as a whole is not a settings file.
std::optional<Contents> Read(std::string_view text);
// Floats that are not finite are left out (JSON has no spelling for them), and
// text that is not UTF-8 is written with the bad bytes replaced.
std::string Write(const Values& values);
}  // namespace SettingsFile
