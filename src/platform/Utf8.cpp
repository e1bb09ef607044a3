/*
 * Steps through byte strings one character at a time, with CharacterLength as the sole judge of
 * what is well formed. The other functions differ in how they treat a byte it refuses: IsValid
 * stops, CharacterCount counts it as one, Cleaned drops it.
 */
#include "platform/Utf8.h"

namespace Utf8 {

// `at` must lie inside the text, because the lead byte is read before the size is checked.
size_t CharacterLength(std::string_view text, size_t at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    // 0xC0 and 0xC1 are left out because they could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    // Must come before the following bytes are read, or a character cut short would be read past
    // the end.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

bool IsValid(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        size_t length = CharacterLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) {
        size_t length = CharacterLength(text, at);
        // Moving on by one byte keeps the loop from standing still: 41 FF 42 counts as 3, while
        // Cleaned keeps 2 characters.
        at += length ? length : 1;
    }
    return count;
}

// The limit counts characters, not bytes, and dropped bytes do not use it up.
std::string Cleaned(std::string_view text, size_t limit) {
    std::string out;
    size_t count = 0;
    for (size_t at = 0; at < text.size() && count < limit;) {
        size_t length = CharacterLength(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
        ++count;
    }
    return out;
}

}  // namespace Utf8
