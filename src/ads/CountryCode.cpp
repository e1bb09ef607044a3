/*
 * Narrows the text from both ends with two indexes, then checks and copies what is left: " us "
 * gives "US", while "USA" and "u1" give an empty string.
 */
#include "ads/CountryCode.h"

#include <cctype>

std::string CountryCode(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (end - begin != 2) return {};
    std::string code;
    for (size_t i = begin; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // isalpha depends on the locale and may accept bytes above 0x7f, so those are refused
        // first.
        if (c > 0x7f || !std::isalpha(c)) return {};
        code += static_cast<char>(std::toupper(c));
    }
    return code;
}
