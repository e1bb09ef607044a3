// The country look-up's answer as a country code, and the stored code checked
// the same way: whatever the server or the disk holds, only a real code passes.
#pragma once

#include <string>

// Two ASCII letters once the white space around them is gone, in capitals; "" otherwise.
std::string CountryCode(const std::string& text);
