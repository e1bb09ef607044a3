// Reading the shipped content files of data/. A file that is missing, too big
// or not JSON is logged and read as empty, a number no field could hold is
// logged and dropped, and every value has a default, so a damaged file gives a
// plain scene instead of a crash.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/Math.h"

namespace ContentData {
// No content file comes near this; a bigger one is refused rather than parsed.
inline constexpr size_t kMaxFileBytes = 4 << 20;
// Beyond this size no position, time or amount of the game makes sense.
inline constexpr double kLargestNumber = 1e6;

// The whole file as JSON; an empty object (and an error line) when it cannot be
// used. Numbers that are not finite or beyond kLargestNumber are left out with a
// warning naming the file and the field, so their defaults apply.
nlohmann::json Read(const std::string& fileName);

float Number(const nlohmann::json& object, const char* key, float fallback);
// A number from `min` to `max`; `fallback` (and a warning naming `where`, the
// file and the object it is in, with the key) for anything else.
float Number(const nlohmann::json& object, const char* key, float fallback, float min, float max,
             const std::string& where);
// A whole number from `min` to `max`, for counts, indices and amounts; `fallback`
// (and a warning naming `where` and the key) for anything else.
int Whole(const nlohmann::json& object, const char* key, int fallback, int min, int max,
          const std::string& where);
// The object or list under `key`, or an empty one (and a warning naming `where`
// and the key when something else stands there): a section of the wrong kind
// reads as all defaults instead of throwing at the first look inside.
const nlohmann::json& Section(const nlohmann::json& object, const char* key, const std::string& where);
const nlohmann::json& List(const nlohmann::json& object, const char* key, const std::string& where);
bool Flag(const nlohmann::json& object, const char* key, bool fallback = false);
std::string Words(const nlohmann::json& object, const char* key, const std::string& fallback = "");
// [x, y, z]; `fallback` (and a warning naming `what`) for anything else.
Vec3 Point(const nlohmann::json& value, const Vec3& fallback, const std::string& what);
}  // namespace ContentData
