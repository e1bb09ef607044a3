/*
 * Turns numbers into text: grouped whole numbers, shortest plain decimals and zero-padded
 * integers.
 */
#include "platform/ui/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string FormatN0(double value) {
    double rounded = std::round(value);
    if (rounded == 0) rounded = 0;  // no "-0"
    bool negative = rounded < 0;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", std::fabs(rounded));
    std::string plain = digits;
    std::string out;
    // Digits before the first comma: "12345" gives 2, so the comma precedes index 2; "123456"
    // gives 0, where the i != 0 test prevents a leading comma.
    int lead = static_cast<int>(plain.size()) % 3;
    for (size_t i = 0; i < plain.size(); ++i) {
        if (i != 0 && (static_cast<int>(i) - lead) % 3 == 0) out.push_back(',');
        out.push_back(plain[i]);
    }
    return negative ? "-" + out : out;
}

std::string FormatGeneral(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // to_chars writes no terminating zero, so result.ptr marks the end.
    return std::string(buffer, result.ptr);
}

std::string FormatD2(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}
