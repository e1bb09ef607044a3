#include "content/ContentData.h"

#include <filesystem>
#include <fstream>

#include "platform/AppPaths.h"
#include "platform/Log.h"

namespace ContentData {

nlohmann::json Read(const std::string& fileName) {
    auto path = std::filesystem::path(AppPaths::contentPath()) / fileName;
    std::ifstream in(path);
    if (!in) {
        Log::Error("Content file " + path.string() + " cannot be read; using an empty one");
        return nlohmann::json::object();
    }
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        Log::Error("Content file " + path.string() + " is not a JSON object; using an empty one");
        return nlohmann::json::object();
    }
    return data;
}

float Number(const nlohmann::json& object, const char* key, float fallback) {
    if (!object.is_object() || !object.contains(key)) return fallback;
    const auto& value = object[key];
    if (!value.is_number()) {
        Log::Warning(std::string("Content value '") + key + "' is not a number; using the default");
        return fallback;
    }
    return value.get<float>();
}

bool Flag(const nlohmann::json& object, const char* key, bool fallback) {
    if (!object.is_object() || !object.contains(key)) return fallback;
    const auto& value = object[key];
    if (!value.is_boolean()) {
        Log::Warning(std::string("Content value '") + key + "' is not true or false; using the default");
        return fallback;
    }
    return value.get<bool>();
}

std::string Words(const nlohmann::json& object, const char* key, const std::string& fallback) {
    if (!object.is_object() || !object.contains(key)) return fallback;
    const auto& value = object[key];
    if (!value.is_string()) {
        Log::Warning(std::string("Content value '") + key + "' is not text; using the default");
        return fallback;
    }
    return value.get<std::string>();
}

Vec3 Point(const nlohmann::json& value, const Vec3& fallback, const std::string& what) {
    if (value.is_array() && value.size() == 3 && value[0].is_number() && value[1].is_number() &&
        value[2].is_number())
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    Log::Warning("Content point " + what + " is not [x, y, z]; using the default");
    return fallback;
}

}  // namespace ContentData
