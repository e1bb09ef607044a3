/*
 * Checks that settings survive restarts, refused values, failed disk calls and damaged files.
 * Setters change the values in memory; Flush, going to the background and quitting write them to
 * one JSON file under the data folder. Unload drops the values in memory, so the next access reads
 * the file again, which is how these tests imitate a new start. A damaged file is set aside under
 * another name, while one that cannot be read is left where it is.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "FileCallFailure.h"
#include "GameTest.h"
#include "platform/AtomicFile.h"
#include "platform/SettingsStore.h"

namespace fs = std::filesystem;

namespace {
class SettingsStoreTest : public GameTest {
  protected:
    // Binary mode keeps the bytes as given, which matters when a copy is later compared with them.
    // Call it before the store is first read, or after Unload; otherwise the values already in
    // memory are used.
    static void WriteStoreFile(const std::string& text) {
        std::ofstream(SettingsStore::FilePath(), std::ios::binary) << text;
    }
    // rfind with position 0 can match only at the start of the name, so this finds files with that
    // prefix whatever follows it.
    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dataDir))
            if (entry.path().filename().string().rfind("settings.json.damaged-", 0) == 0)
                found.push_back(entry.path());
        return found;
    }
};

TEST_F(SettingsStoreTest, ValuesOfEveryTypeSurviveAFlushAndReload) {
    SettingsStore::SetInt("UnlockedLevels", 7);
    // The lowest int, written as a subtraction because 2147483648 does not fit in an int and so
    // cannot simply be negated.
    SettingsStore::SetInt("Negative", -2147483647 - 1);
    SettingsStore::SetFloat("Volume", 0.3f);
    SettingsStore::SetString("Name", "Rider \"Ali\" \xC3\xA9");
    ASSERT_TRUE(SettingsStore::Flush());
    SettingsStore::Unload();

    EXPECT_EQ(SettingsStore::GetInt("UnlockedLevels"), 7);
    EXPECT_EQ(SettingsStore::GetInt("Negative"), -2147483647 - 1);
    // Compared exactly on purpose: the number written to the file must have enough digits to give
    // back the same float.
    EXPECT_EQ(SettingsStore::GetFloat("Volume"), 0.3f);
    EXPECT_EQ(SettingsStore::GetString("Name"), "Rider \"Ali\" \xC3\xA9");
    EXPECT_TRUE(SettingsStore::HasKey("Volume"));
    EXPECT_FALSE(SettingsStore::HasKey("Missing"));
    EXPECT_EQ(SettingsStore::GetInt("Missing", 4), 4);
}

// Flush is not called here. Each value can be found after Unload only if the engine event before
// it wrote the file.
TEST_F(SettingsStoreTest, GoingToTheBackgroundOrQuittingWritesChanges) {
    SettingsStore::SetInt("A", 1);
    Engine::Get().SendToBackground();
    SettingsStore::Unload();
    EXPECT_EQ(SettingsStore::GetInt("A"), 1);

    Engine::Get().SendToForeground();
    SettingsStore::SetInt("B", 2);
    Engine::Get().RequestQuit();
    SettingsStore::Unload();
    EXPECT_EQ(SettingsStore::GetInt("B"), 2);
}

// Types are not converted on reading: an int read as a float or as text gives the fallback.
// Setting a key again replaces its type as well, so after SetFloat the int read falls back too.
TEST_F(SettingsStoreTest, WrongTypeReadGivesTheFallback) {
    SettingsStore::SetInt("Level", 3);
    SettingsStore::SetString("Name", "x");
    EXPECT_EQ(SettingsStore::GetFloat("Level", 2.5f), 2.5f);
    EXPECT_EQ(SettingsStore::GetString("Level", "none"), "none");
    EXPECT_EQ(SettingsStore::GetInt("Name", -1), -1);
    SettingsStore::SetFloat("Level", 1.5f);
    EXPECT_EQ(SettingsStore::GetInt("Level", -1), -1);
    EXPECT_EQ(SettingsStore::GetFloat("Level"), 1.5f);
}

TEST_F(SettingsStoreTest, DeleteAllEmptiesTheStoreOnDiskToo) {
    SettingsStore::SetInt("A", 1);
    SettingsStore::SetString("B", "b");
    ASSERT_TRUE(SettingsStore::Flush());
    SettingsStore::DeleteAll();
    EXPECT_FALSE(SettingsStore::HasKey("A"));
    // An empty store must still be written, or the old file would bring A and B back after Unload.
    ASSERT_TRUE(SettingsStore::Flush());
    SettingsStore::Unload();
    EXPECT_FALSE(SettingsStore::HasKey("A"));
    EXPECT_FALSE(SettingsStore::HasKey("B"));
}

TEST_F(SettingsStoreTest, NonFiniteFloatIsRefusedAndTheFileStaysReadable) {
    SettingsStore::SetFloat("Speed", 2.0f);
    // A refused value leaves the earlier one in place, so Speed stays 2. Other had no earlier
    // value, so its key must not appear at all.
    SettingsStore::SetFloat("Speed", std::numeric_limits<float>::quiet_NaN());
    SettingsStore::SetFloat("Other", std::numeric_limits<float>::infinity());
    EXPECT_TRUE(Logged("Setting 'Speed' not stored"));
    ASSERT_TRUE(SettingsStore::Flush());
    SettingsStore::Unload();
    EXPECT_EQ(SettingsStore::GetFloat("Speed"), 2.0f);
    EXPECT_FALSE(SettingsStore::HasKey("Other"));
    EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(SettingsStoreTest, TextThatIsNotUtf8IsRefusedAndTheRestIsStillWritten) {
    SettingsStore::SetString("SelectedName", "Zoë");
    SettingsStore::SetString("SelectedName", "Zo\xC3");  // half of a letter
    SettingsStore::SetString("Other", "\xFF\xFE");
    SettingsStore::SetInt("UnlockedLevels", 2);
    EXPECT_TRUE(Logged("Setting 'SelectedName' not stored: the text is not valid UTF-8"));
    Engine::Get().SendToBackground();  // where the game wrote the store and died
    SettingsStore::Unload();
    EXPECT_EQ(SettingsStore::GetString("SelectedName"), "Zoë");
    EXPECT_FALSE(SettingsStore::HasKey("Other"));
    EXPECT_EQ(SettingsStore::GetInt("UnlockedLevels"), 2);
    EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(SettingsStoreTest, RefusedWriteKeepsValuesInMemory) {
    SettingsStore::SetInt("A", 1);
    ASSERT_TRUE(SettingsStore::Flush());
    // A directory at the temporary file's name makes the write fail without touching the settings
    // file itself.
    fs::create_directory(SettingsStore::FilePath() + ".tmp");
    SettingsStore::SetInt("A", 2);
    EXPECT_FALSE(SettingsStore::Flush());
    EXPECT_EQ(SettingsStore::GetInt("A"), 2);
    fs::remove(SettingsStore::FilePath() + ".tmp");
    // No setter runs between the two flushes, so a failed one must leave the change marked as
    // unwritten. Otherwise this call could succeed without writing the 2.
    EXPECT_TRUE(SettingsStore::Flush());
    SettingsStore::Unload();
    EXPECT_EQ(SettingsStore::GetInt("A"), 2);
}

// A hand-edited float beyond the float range is one damaged value: it must not
// come back as infinity, be written out as something unreadable, and take every
// other setting with it at the start after.
TEST_F(SettingsStoreTest, FloatBeyondTheFloatRangeIsDroppedAloneAndTheRestSurvivesTwoStarts) {
    // The largest float is about 3.4028e38, so 3.5e38 is only just too big. The last number is the
    // largest double: it parses as a number and fails only when narrowed to float.
    for (const char* number : {"1e39", "-1e39", "3.5e38", "1.7976931348623157e308"}) {
        SCOPED_TRACE(number);
        // Without this the store would keep the values of the round before and not read the new
        // file. Clearing the log likewise makes the 'Music' line below belong to this round.
        SettingsStore::Unload();
        Log::ClearCapture();
        WriteStoreFile(std::string(R"({"Music": {"type": "float", "value": )") + number +
                       R"(}, "Sound": {"type": "float", "value": 0.5}, "Day": {"type": "int", "value": 3}})");

        EXPECT_FALSE(SettingsStore::HasKey("Music"));
        EXPECT_EQ(SettingsStore::GetFloat("Music", 0.25f), 0.25f);
        EXPECT_EQ(SettingsStore::GetFloat("Sound"), 0.5f);
        EXPECT_TRUE(Logged("'Music'"));

        // Changing a value makes the store write the file again, without Music. The reads after
        // Unload then stand for the second start.
        SettingsStore::SetInt("Day", 4);
        ASSERT_TRUE(SettingsStore::Flush());
        SettingsStore::Unload();
        EXPECT_EQ(SettingsStore::GetInt("Day"), 4);
        EXPECT_EQ(SettingsStore::GetFloat("Sound"), 0.5f);
        EXPECT_TRUE(DamagedCopies().empty());
    }
}

// Whatever the game stores, the file written must be one the next start reads.
TEST_F(SettingsStoreTest, TextThatIsNotUtf8IsWrittenAsAFileTheNextStartReads) {
    SettingsStore::SetString("SelectedName", "Rider\xff\xfe");
    // The hex escape ends at the k, which is not a hex digit. A letter from a to f there would be
    // taken into the escape.
    SettingsStore::SetString("Bad\xc3key", "x");
    SettingsStore::SetInt("Day", 2);
    ASSERT_TRUE(SettingsStore::Flush());
    SettingsStore::Unload();

    EXPECT_EQ(SettingsStore::GetInt("Day"), 2);
    // A value is refused when it is set (with an error line); a key is written with its bad bytes replaced.
    EXPECT_FALSE(SettingsStore::HasKey("SelectedName"));
    EXPECT_TRUE(Logged("Setting 'SelectedName' not stored: the text is not valid UTF-8"));
    EXPECT_TRUE(DamagedCopies().empty());
}

// A disk error is not damage: the file may hold every setting the player has.
TEST_F(SettingsStoreTest, FileThatCannotBeReadIsKeptAndNotWrittenOverInThatRun) {
    const std::string text = R"({"Day": {"type": "int", "value": 6}})";
    WriteStoreFile(text);
    {
        // The failure applies only inside this block, and the first read must happen there because
        // that is what loads the file. The check on happened() shows that the fallback came from
        // the failed call and not from some other cause.
        FileCallFailure failure(FileCallFailure::Call::Read, 1);
        EXPECT_EQ(SettingsStore::GetInt("Day", -1), -1);
        EXPECT_TRUE(failure.happened());
    }
    EXPECT_TRUE(Logged("could not be read"));
    SettingsStore::SetInt("Day", 7);
    // After a failed read, neither Flush nor quitting may write, since the values in memory lack
    // whatever the file holds. The 7 is lost in this run, and the next one reads the untouched 6.
    EXPECT_FALSE(SettingsStore::Flush());
    Engine::Get().RequestQuit();
    EXPECT_TRUE(Logged("Settings not written"));
    EXPECT_EQ(AtomicFile::Read(SettingsStore::FilePath()), text);
    EXPECT_TRUE(DamagedCopies().empty());

    SettingsStore::Unload();
    EXPECT_EQ(SettingsStore::GetInt("Day"), 6);
}

// The name becomes part of the test's name, and the text is the exact content of the file.
struct DamageCase {
    std::string name;
    std::string text;
};

// GoogleTest finds this through the namespace of DamageCase, so it must stay in the same one. It
// prints the name in place of the raw file text.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsSetAsideLoggedAndReadAsEmpty) {
    WriteStoreFile(GetParam().text);

    // The first read loads the file and sets it aside. The checks below rely on that: the original
    // path is gone and exactly one copy holds the same bytes.
    EXPECT_EQ(SettingsStore::GetInt("k", -1), -1);
    EXPECT_FALSE(SettingsStore::HasKey("k"));

    EXPECT_TRUE(Logged("is damaged; kept as"));
    EXPECT_FALSE(fs::exists(SettingsStore::FilePath()));
    auto copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(AtomicFile::Read(copies[0].string()), GetParam().text);

    // The store must stay usable after damage: unlike after a failed read, writing is allowed and
    // creates a new file.
    SettingsStore::SetInt("k", 5);
    ASSERT_TRUE(SettingsStore::Flush());
    SettingsStore::Unload();
    EXPECT_EQ(SettingsStore::GetInt("k"), 5);
}

// Some texts are not JSON, such as the empty file and the cut-off one; others are valid JSON of
// the wrong shape. 9999999999 is above 2147483647, the largest int, and counts as damage to the
// whole file, whereas a float out of range loses only its own key. The function at the end names
// each test after its case, so names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(DamageCase{"Garbage", "\x01\x02not json at all"}, DamageCase{"Empty", ""},
                      DamageCase{"Truncated", R"({"k": {"type": "int", "val)"},
                      DamageCase{"ArrayNotObject", "[1, 2, 3]"}, DamageCase{"BareValue", R"({"k": 5})"},
                      DamageCase{"ValueOfWrongType", R"({"k": {"type": "int", "value": "seven"}})"},
                      DamageCase{"UnknownType", R"({"k": {"type": "bool", "value": true}})"},
                      DamageCase{"IntOutOfRange", R"({"k": {"type": "int", "value": 9999999999}})"},
                      DamageCase{"MissingValue", R"({"k": {"type": "int"}})"}),
    [](const auto& info) { return info.param.name; });
}  // namespace
