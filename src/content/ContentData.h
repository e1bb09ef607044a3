// Reading the shipped content files of data/. A file that is missing or not
// JSON is logged and read as empty, and every value has a default, so a
// damaged file gives a plain scene instead of a crash.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/Math.h"

namespace ContentData {
// The whole file as JSON; an empty object (and an error line) when it cannot be used.
nlohmann::json Read(const std::string& fileName);

float Number(const nlohmann::json& object, const char* key, float fallback);
bool Flag(const nlohmann::json& object, const char* key, bool fallback = false);
std::string Words(const nlohmann::json& object, const char* key, const std::string& fallback = "");
// [x, y, z]; `fallback` (and a warning naming `what`) for anything else.
Vec3 Point(const nlohmann::json& value, const Vec3& fallback, const std::string& what);
}  // namespace ContentData
