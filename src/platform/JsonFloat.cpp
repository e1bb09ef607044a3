/*
 * Goes through shortest round-trip text so the JSON double prints without float noise.
 */
#include "platform/JsonFloat.h"

#include <charconv>
#include <cstdlib>

nlohmann::ordered_json FloatToJson(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}
