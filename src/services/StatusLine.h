// Status lines of the remote-configuration classes: written only while the
// ad facade exists with its DebugMode on, so a normal run stays quiet.
#pragma once

#include <string_view>

void PrintServiceStatus(std::string_view text);
