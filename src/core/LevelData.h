// Ownership of one level. The saved record has a list of these, but level
// unlocking lives in the "UnlockedLevels" stored key, so the list stays empty.
#pragma once

struct LevelData {
    bool isUnlocked = false;

    explicit LevelData(bool isUnlocked) : isUnlocked(isUnlocked) {}
    bool operator==(const LevelData&) const = default;
};
