// Number texts as the HUD shows them.
#pragma once

#include <string>

// Rounded to a whole number with thousands separators: 12,345.
std::string FormatN0(double value);
// Shortest plain form, no separators, decimals only when present: 1000, 12.5.
std::string FormatGeneral(float value);
// Zero-padded two-digit field: 05.
std::string FormatD2(int value);
