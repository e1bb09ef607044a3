/*
 * Reads each pair of hex digits as one channel from 0 to 1.
 */
#include <string>

#include "platform/Math.h"

bool ParseHtmlColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha stays 1 when the text has only six digits.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        for (size_t k = 1 + i * 2; k < 3 + i * 2; ++k) {
            char c = text[k];
            unsigned digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return false;
            value = value * 16 + digit;
        }
        // For "#FF8000" the second pair gives 8 * 16 + 0 = 128, so green is about 0.502.
        channels[i] = value / 255.0f;
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}
