// The options of the citybite command. Parsing never throws: refused input
// comes back as a message for the user, and the app then exits with code 2.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LaunchOptions.h"

struct CommandLine {
    std::optional<std::string> dataDir;
    std::optional<double> seconds;  // game time before a clean quit
    std::optional<std::string> script;
    bool window = false;                    // play in a desktop window instead of headless
    std::optional<std::string> screenshot;  // with --window: the last frame as a PNG file
    int windowWidth = 1280, windowHeight = 720;  // with --window: --window-size WxH
    bool chaseView = false;                 // with --window: start in the chase view (C switches)
    bool frameStats = false;                // with --window: frame-time percentiles printed at quit
    std::optional<std::string> frameTrace;  // with --window: a line per frame, its parts' times, to this file
    std::optional<std::string> audioCapture;  // with --window: what was sent to the sound device, as WAV
    std::optional<std::string> record;      // with --window: the keys and axes written to this file
    std::optional<std::string> replay;      // with --window: played from this file instead of the devices
    LaunchOptions launch;
    bool help = false;
    std::string error;  // empty when the arguments were accepted

    // `arguments` leaves out the program name.
    static CommandLine Parse(const std::vector<std::string_view>& arguments);
    static std::string Usage();
};
