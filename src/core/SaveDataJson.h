// The text form of the saved game record, shared by the save file and its
// digest: one indented JSON object, keys in field order. The same record always
// gives the same text, and reading that text back gives the same record, or
// the digest of an untouched file would not match.
#pragma once

#include <string>
#include <string_view>

#include "core/SaveData.h"

namespace SaveDataJson {
std::string Write(const SaveData& record);
// Every key of `text` replaces the field of that name; missing keys leave the
// field alone and unknown keys are ignored. Text that is not a JSON object, or
// a value of the wrong type or out of range, leaves the record untouched and
// returns false with the reason in `problem`.
bool Overwrite(SaveData& record, std::string_view text, std::string& problem);
}  // namespace SaveDataJson
