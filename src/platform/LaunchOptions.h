// What the command line asked of this run, kept where game code can read it:
// the app fills it before the first scene, the gameplay scene reads the level
// and the autopilot its flag. Tests set it the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct LaunchOptions {
    std::string scene;              // empty: the first scene of the build
    std::optional<int> levelIndex;  // counted from 0, as the game stores levels
    bool autopilot = false;
    std::optional<uint32_t> seed;
    std::optional<std::string> configUrl;  // where the remote configuration is fetched from

    static LaunchOptions& Current();
    static void Reset();
};
