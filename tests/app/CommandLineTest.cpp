/*
 * Feeds lists of words to CommandLine::Parse and checks the resulting fields, or the reason given
 * in error. An empty error means the words were accepted, so tests of good input check it before
 * they look at the values. No process is started and no file is opened by the tests themselves;
 * paths and addresses are only compared as text.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {
// Lets a test write its words as a braced list. The views point at string literals, so they stay
// valid after the vector is gone.
CommandLine ParseWords(std::vector<std::string_view> words) { return CommandLine::Parse(words); }
}  // namespace

TEST(CommandLineTest, NoOptionsRunsTheFirstSceneUntilQuit) {
    auto options = ParseWords({});
    EXPECT_EQ(options.error, "");
    EXPECT_FALSE(options.dataDir || options.seconds || options.script || options.help);
    EXPECT_EQ(options.launch.scene, "");
    EXPECT_FALSE(options.launch.levelIndex || options.launch.seed || options.launch.autopilot);
}

TEST(CommandLineTest, EveryOptionReachesItsField) {
    // Uses the space-separated form throughout. The seed is the highest accepted value,
    // 4294967295, which fits an unsigned 32-bit number but not a signed one.
    auto options = ParseWords({"--data-dir", "/tmp/rider", "--seconds", "2.5", "--script", "run.txt",
                               "--scene", "Splash", "--level", "3", "--autopilot", "--seed", "4294967295",
                               "--config-url", "http://127.0.0.1:8000/config.json"});
    // Stops the test here on a refusal, since the fields would then say nothing useful.
    ASSERT_EQ(options.error, "");
    EXPECT_EQ(options.dataDir, "/tmp/rider");
    EXPECT_EQ(options.seconds, 2.5);
    EXPECT_EQ(options.script, "run.txt");
    EXPECT_EQ(options.launch.scene, "Splash");
    EXPECT_EQ(options.launch.levelIndex, 2) << "the player's level 3 is the game's index 2";
    EXPECT_TRUE(options.launch.autopilot);
    EXPECT_EQ(options.launch.seed, 4294967295u);
    EXPECT_EQ(options.launch.configUrl, "http://127.0.0.1:8000/config.json");
}

TEST(CommandLineTest, ValuesMayFollowAnEqualsSign) {
    // After an equals sign a value may itself begin with dashes, as --odd-folder does. With a
    // space it may not: "--script --seconds 5" is refused as a missing value. The 0 and the 1 are
    // the lowest values that --seconds and --level accept, and level 1 becomes index 0.
    auto options = ParseWords({"--seconds=0", "--data-dir=--odd-folder", "--level=1"});
    ASSERT_EQ(options.error, "");
    EXPECT_EQ(options.seconds, 0.0);
    EXPECT_EQ(options.dataDir, "--odd-folder");
    EXPECT_EQ(options.launch.levelIndex, 0);
}

TEST(CommandLineTest, HelpInBothSpellings) {
    EXPECT_TRUE(ParseWords({"--help"}).help);
    EXPECT_TRUE(ParseWords({"-h"}).help);
    EXPECT_NE(CommandLine::Usage().find("--data-dir DIR"), std::string::npos);
}

// The rows sit on and beyond the edges of each range. 1e6 is a well-formed number but exceeds
// 86400, "5s" has trailing text, and seed 4294967296 is one above the highest allowed. An empty
// value counts as missing in either form, and repeating an option is an error even for a plain
// switch such as --autopilot.
TEST(CommandLineTest, BadArgumentsAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string_view> words;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"level3"}, "unexpected argument 'level3'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds="}, "--seconds needs a value"},
        {{"--seconds", "abc"}, "--seconds takes a number of seconds from 0 to 86400, not 'abc'"},
        {{"--seconds", "-1"}, "--seconds takes a number"},
        {{"--seconds", "inf"}, "--seconds takes a number"},
        {{"--seconds", "nan"}, "--seconds takes a number"},
        {{"--seconds", "1e6"}, "--seconds takes a number"},
        {{"--seconds", "5s"}, "--seconds takes a number"},
        {{"--level", "0"}, "--level takes a level number from 1, not '0'"},
        {{"--level", "two"}, "--level takes a level number"},
        {{"--level", "1.5"}, "--level takes a level number"},
        {{"--level", "99999999999"}, "--level takes a level number"},
        {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not '-1'"},
        {{"--seed", "4294967296"}, "--seed takes a whole number"},
        {{"--script", "--seconds", "5"}, "--script needs a value before '--seconds'"},
        {{"--data-dir="}, "--data-dir needs a value"},
        {{"--scene", ""}, "--scene needs a value"},
        {{"--autopilot=yes"}, "--autopilot takes no value"},
        {{"--help=me"}, "--help takes no value"},
        {{"--seconds", "1", "--seconds", "2"}, "--seconds is given more than once"},
        {{"--autopilot", "--autopilot"}, "--autopilot is given more than once"},
    };
    for (const auto& c : cases) {
        auto options = ParseWords(c.words);
        std::string shown;
        for (auto w : c.words) shown += std::string(w) + " ";
        // Only the start has to match, so one row per option can spell out the whole message and
        // the others just its opening. The joined words tell which row failed.
        EXPECT_TRUE(options.error.starts_with(c.error)) << shown << "\n  got: " << options.error;
    }
}
