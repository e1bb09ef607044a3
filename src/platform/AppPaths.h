// The app's private data folder: where the save file, the settings store and
// the log live. By default the XDG data folder; a command-line option or the
// CITYBITE_DATA_DIR environment variable points it elsewhere (tests use a
// temporary folder).
#pragma once

#include <string>

class AppPaths {
public:
    static const std::string& persistentDataPath();
    // Overrides the environment and the default; the folder is created.
    static void SetDataFolder(const std::string& folder);
    static void ResetToDefault();
    // The folder joined with `file` by the platform's separator.
    static std::string InDataFolder(const std::string& file);
    // Where the shipped content (levels, prices...) is read from.
    static const std::string& contentPath();
    static void SetContentFolder(const std::string& folder);
};
