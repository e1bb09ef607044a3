// Floats written to JSON by their shortest decimal form (0.3, not
// 0.30000001192092896), so a file read and written again is the same text.
#pragma once

#include <nlohmann/json.hpp>

nlohmann::ordered_json FloatToJson(float value);
