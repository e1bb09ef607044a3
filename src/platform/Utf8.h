// UTF-8 as text fields and the settings store see it: whole characters, and
// byte strings that are not UTF-8 at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Utf8 {
// Bytes of the well-formed character starting at `at` (1 to 4), or 0 when the
// bytes there are not one: a stray continuation byte, an overlong form, a
// surrogate, a value beyond U+10FFFF or a character cut short.
size_t CharacterLength(std::string_view text, size_t at);
bool IsValid(std::string_view text);
size_t CharacterCount(std::string_view text);
// The whole characters of `text`, at most `limit` of them; bytes that are
// not part of a well-formed character are dropped.
std::string Cleaned(std::string_view text, size_t limit);
}  // namespace Utf8
