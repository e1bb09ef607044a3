// The key/value settings store: 32-bit ints, floats and strings under text
// keys, kept in "settings.json" in the data folder. Written on Flush, when the
// app goes to the background and when it quits, always atomically. A damaged
// file is moved aside, logged, and read as empty; a value its type cannot hold
// is logged and left out alone. A file that is there but cannot be read is
// logged, read as empty and never written over in that run.
#pragma once

#include <string>

class SettingsStore {
public:
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteAll();
    // Writes now; false (logged) when the disk refused, the values stay in memory.
    static bool Flush();

    static std::string FilePath();
    // Forgets what is in memory; the next access reads the file again.
    static void Unload();
};
