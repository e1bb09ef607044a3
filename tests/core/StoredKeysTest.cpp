/*
 * Checks that the stored keys have distinct names, read as their declared absent value until set,
 * and come back from disk with the value written. Int, float and string keys sit in one variant
 * list, so the same loop can visit them all.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "GameTest.h"
#include "core/StoredKeys.h"

namespace {
using AnyKey = std::variant<IntKey, FloatKey, StringKey>;

const std::vector<AnyKey>& EveryKey() {
    using namespace StoredKeys;
    // Listed by hand, so the loops below cover a new key only once it is added here.
    static const std::vector<AnyKey> keys = {
        UnlockedLevels,
        TotalCash,
        Sound,
        Music,
        Graphics,
        inStart,
        DefaultProfile,
        SelectedName,
        SelectedAge,
        SelectedFlag,
        SelectedAvatar,
        SelectedGender,
        Day,
        FirstDay,
        LastRewarded,
        gad_has_consent_for_cookies,
        UserCountry,
        Interstitial_RemainingTime,
    };
    return keys;
}

const char* NameOf(const AnyKey& key) {
    return std::visit([](const auto& k) { return k.name; }, key);
}
}  // namespace

class StoredKeysTest : public GameTest {};

TEST_F(StoredKeysTest, EveryKeyHasItsOwnName) {
    std::set<std::string> names;
    for (const auto& key : EveryKey()) names.insert(NameOf(key));
    // The set drops duplicates, so two keys sharing a name make it smaller than the list.
    EXPECT_EQ(names.size(), EveryKey().size());
}

TEST_F(StoredKeysTest, AbsentKeysReadAsTheirAbsentValue) {
    EXPECT_EQ(StoredKeys::UnlockedLevels.Get(), 0) << "a fresh install opens the first level only";
    for (const auto& key : EveryKey()) {
        SCOPED_TRACE(NameOf(key));
        std::visit(
            [](const auto& k) {
                EXPECT_FALSE(k.Exists());
                EXPECT_EQ(k.Get(), k.absent);
            },
            key);
    }
}

TEST_F(StoredKeysTest, WrittenValuesSurviveARestartWithTheirType) {
    StoredKeys::UnlockedLevels.Set(3);
    StoredKeys::Music.Set(0.3f);
    // The largest unsigned 64-bit number, 2^64 - 1, kept as text.
    StoredKeys::LastRewarded.Set("18446744073709551615");
    ASSERT_TRUE(SettingsStore::Flush());

    // Drops the values in memory, so the reads below have to come from the flushed file.
    SettingsStore::Unload();

    EXPECT_EQ(StoredKeys::UnlockedLevels.Get(), 3);
    EXPECT_EQ(StoredKeys::Music.Get(), 0.3f);
    EXPECT_EQ(StoredKeys::LastRewarded.Get(), "18446744073709551615");
    EXPECT_FALSE(StoredKeys::TotalCash.Exists());
}
