// Every key the game keeps in the settings store, each with its one type and
// the value it reads as while absent. Code reaches the store through these
// constants only, so a key can never be written as an int in one place and
// read as a float in another, nor misspelt.
#pragma once

#include <string>

#include "platform/SettingsStore.h"

struct IntKey {
    const char* name;
    int absent;

    int Get() const { return SettingsStore::GetInt(name, absent); }
    void Set(int value) const { SettingsStore::SetInt(name, value); }
    bool Exists() const { return SettingsStore::HasKey(name); }
};

struct FloatKey {
    const char* name;
    float absent;

    float Get() const { return SettingsStore::GetFloat(name, absent); }
    void Set(float value) const { SettingsStore::SetFloat(name, value); }
    bool Exists() const { return SettingsStore::HasKey(name); }
};

struct StringKey {
    const char* name;
    const char* absent;

    std::string Get() const { return SettingsStore::GetString(name, absent); }
    void Set(const std::string& value) const { SettingsStore::SetString(name, value); }
    bool Exists() const { return SettingsStore::HasKey(name); }
};

namespace StoredKeys {
// The highest open level, counted from 0.
inline constexpr IntKey UnlockedLevels{"UnlockedLevels", 0};
inline constexpr FloatKey TotalCash{"TotalCash", 0.0f};
// The audio listener's overall volume.
inline constexpr FloatKey Sound{"Sound", 0.0f};
inline constexpr FloatKey Music{"Music", 0.0f};
// The chosen graphics option, 0 to 3.
inline constexpr IntKey Graphics{"Graphics", 0};
// 1 once the settings' first-start values are written.
inline constexpr IntKey inStart{"inStart", 0};
// 1 once the default profile is written.
inline constexpr IntKey DefaultProfile{"DefaultProfile", 0};
inline constexpr StringKey SelectedName{"SelectedName", ""};
inline constexpr IntKey SelectedAge{"SelectedAge", 0};
inline constexpr IntKey SelectedFlag{"SelectedFlag", 0};
inline constexpr IntKey SelectedAvatar{"SelectedAvatar", 0};
inline constexpr IntKey SelectedGender{"SelectedGender", 0};
// Daily rewards claimed so far, which is also the index of the next one.
inline constexpr IntKey Day{"Day", 0};
// 1 once the daily-reward panel has had its first start.
inline constexpr IntKey FirstDay{"FirstDay", 0};
// Time of the last daily-reward claim, as unsigned 64-bit decimal text.
inline constexpr StringKey LastRewarded{"LastRewarded", ""};

// Keys of the outside services that the game's own code drives.
// The cookie answer: 1 agreed, 0 declined. Ask Exists() before reading it.
inline constexpr IntKey gad_has_consent_for_cookies{"gad_has_consent_for_cookies", 0};
// Two-letter code from the country check.
inline constexpr StringKey UserCountry{"UserCountry", ""};
// Seconds left of the interstitial cooldown.
inline constexpr FloatKey Interstitial_RemainingTime{"Interstitial_RemainingTime", 0.0f};
}  // namespace StoredKeys
