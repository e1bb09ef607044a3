/*
 * Loads JSON content and hands out typed values from it, turning damaged data into fallbacks and
 * log lines. Read does the work on the whole file once: it limits the size, parses, insists on an
 * object at the top and strips out oversized numbers before a caller sees the tree. The lookups by
 * key share one pattern: a missing key quietly gives the fallback, since leaving a value out is
 * normal, while a value of the wrong kind gives it with a warning. Point takes the value itself
 * instead of a key, so it warns about a missing one too.
 */
#include "content/ContentData.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/AppPaths.h"
#include "platform/Log.h"

namespace ContentData {
namespace {
// A stream prints 40 as "40" where std::to_string would give "40.000000", which keeps the range
// warnings readable.
std::string Shown(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Callers check is_number first, as get<double>() throws on text. The limit counts both ways and
// includes itself: -1000000 passes, 1000001 does not.
bool Usable(const nlohmann::json& number) {
    double value = number.get<double>();
    return std::isfinite(value) && std::fabs(value) <= kLargestNumber;
}

// Drops every number no field could use, naming where it stood.
void DropUnusableNumbers(nlohmann::json& value, const std::string& file, const std::string& at) {
    auto complain = [&](const nlohmann::json& number, const std::string& field) {
        Log::Warning("Content file " + file + ": " + field + " is " + number.dump() +
                     ", beyond any sane size; using the default");
    };
    if (value.is_object()) {
        // The loop header has no step because erase already returns the next member; stepping
        // again after it would skip one.
        for (auto it = value.begin(); it != value.end();) {
            std::string field = at.empty() ? it.key() : at + "." + it.key();
            if (it->is_number() && !Usable(*it)) {
                complain(*it, field);
                // An erased member counts as missing, so a later lookup takes its default without
                // a second warning. The complaint has to come first, as it reads the number.
                it = value.erase(it);
            } else {
                DropUnusableNumbers(*it, file, field);
                ++it;
            }
        }
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            std::string field = at + "[" + std::to_string(i) + "]";
            if (value[i].is_number() && !Usable(value[i])) {
                complain(value[i], field);
                // Nulled rather than erased, to keep the other entries at their indices: [1, 2e9,
                // 3] becomes [1, null, 3], which Point then refuses as a whole.
                value[i] = nullptr;
            } else {
                DropUnusableNumbers(value[i], file, field);
            }
        }
    }
}

std::string Field(const std::string& where, const char* key) { return where + "." + key; }
}  // namespace

nlohmann::json Read(const std::string& fileName) {
    auto path = std::filesystem::path(AppPaths::contentPath()) / fileName;
    // Given an error code, file_size reports a missing file through it instead of throwing. The
    // size check is then passed over and the failed open below logs the problem.
    std::error_code ec;
    auto bytes = std::filesystem::file_size(path, ec);
    if (!ec && bytes > kMaxFileBytes) {
        Log::Error("Content file " + path.string() + " is " + std::to_string(bytes) +
                   " bytes, more than any content file; using an empty one");
        return nlohmann::json::object();
    }
    std::ifstream in(path);
    if (!in) {
        Log::Error("Content file " + path.string() + " cannot be read; using an empty one");
        return nlohmann::json::object();
    }
    // No callback and no exceptions: broken JSON comes back as a discarded value, which the next
    // test catches.
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        Log::Error("Content file " + path.string() + " is not a JSON object; using an empty one");
        return nlohmann::json::object();
    }
    DropUnusableNumbers(data, fileName, "");
    return data;
}

float Number(const nlohmann::json& object, const char* key, float fallback) {
    // The contains test must precede the lookup, since operator[] on a const object has no defined
    // result for a missing key.
    if (!object.is_object() || !object.contains(key)) return fallback;
    const auto& value = object[key];
    if (!value.is_number() || !Usable(value)) {
        Log::Warning(std::string("Content value '") + key + "' is not a number; using the default");
        return fallback;
    }
    return value.get<float>();
}

float Number(const nlohmann::json& object, const char* key, float fallback, float min, float max,
             const std::string& where) {
    float value = Number(object, key, fallback);
    // Both ends are allowed. With 1 to 1000 and a fallback of 40, a value of 0.5 is logged and 40
    // returned.
    if (value >= min && value <= max) return value;
    Log::Warning("Content value " + Field(where, key) + " is " + Shown(value) + ", outside " + Shown(min) +
                 " to " + Shown(max) + "; using " + Shown(fallback));
    return fallback;
}

int Whole(const nlohmann::json& object, const char* key, int fallback, int min, int max,
          const std::string& where) {
    if (!object.is_object() || !object.contains(key)) return fallback;
    const auto& value = object[key];
    const bool number = value.is_number() && Usable(value);
    const double v = number ? value.get<double>() : 0;
    // Tested as a double before the cast, so a large value cannot overflow the int. 4.0 passes as
    // 4 and 4.5 does not; `number` stops text, which was read as 0, from passing where 0 is in
    // range.
    if (number && v == std::floor(v) && v >= min && v <= max) return static_cast<int>(v);
    Log::Warning("Content value " + Field(where, key) + " is " + value.dump() + ", not a whole number from " +
                 std::to_string(min) + " to " + std::to_string(max) + "; using " + std::to_string(fallback));
    return fallback;
}

namespace {
// Returns a reference into `object` or to `empty`, not a copy, so both must outlive its use. That
// is why the two callers below keep their empty values static.
const nlohmann::json& Member(const nlohmann::json& object, const char* key, const std::string& where,
                             nlohmann::json::value_t kind, const nlohmann::json& empty, const char* what) {
    if (!object.is_object() || !object.contains(key)) return empty;
    const auto& value = object[key];
    if (value.type() == kind) return value;
    Log::Warning("Content value " + Field(where, key) + " is not " + what + "; using the defaults");
    return empty;
}
}  // namespace

const nlohmann::json& Section(const nlohmann::json& object, const char* key, const std::string& where) {
    static const nlohmann::json empty = nlohmann::json::object();
    return Member(object, key, where, nlohmann::json::value_t::object, empty, "an object");
}

const nlohmann::json& List(const nlohmann::json& object, const char* key, const std::string& where) {
    static const nlohmann::json empty = nlohmann::json::array();
    return Member(object, key, where, nlohmann::json::value_t::array, empty, "a list");
}

bool Flag(const nlohmann::json& object, const char* key, bool fallback) {
    if (!object.is_object() || !object.contains(key)) return fallback;
    const auto& value = object[key];
    // Nothing is converted: 1 and "true" both give the fallback.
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

// One bad entry rejects the whole point, so given and default coordinates are not mixed.
Vec3 Point(const nlohmann::json& value, const Vec3& fallback, const std::string& what) {
    if (value.is_array() && value.size() == 3 && value[0].is_number() && value[1].is_number() &&
        value[2].is_number())
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    Log::Warning("Content point " + what + " is not [x, y, z]; using the default");
    return fallback;
}

}  // namespace ContentData
