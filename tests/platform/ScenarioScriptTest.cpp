/*
 * Checks how scenario text is turned into steps, without running a step. Parse takes the text and
 * a name, and gives back a script holding either steps or errors; Load does the same for a file
 * and uses its path as the name. Errors start with that name and the line number, counted from 1.
 * One bad line empties the step list, so the tests look at errors first and only then index into
 * steps. Times given in seconds are stored as frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "GameTest.h"
#include "platform/ScenarioScript.h"
#include "platform/WallClock.h"

namespace {
using Kind = ScenarioStepKind;

// Serves as the failure message of the assertions on ok() and on the error count. GoogleTest
// evaluates what is streamed into an assertion only when it fails, so a passing run never builds
// this string.
std::string JoinedErrors(const ScenarioScript& script) {
    std::string all;
    for (const auto& e : script.errors) all += e + "\n";
    return all;
}
}  // namespace

TEST(ScenarioScriptTest, GoodLinesBecomeSteps) {
    struct Case {
        const char* line;
        Kind kind;
        const char* target;
        const char* text;
        int64_t frames;
    } cases[] = {
        {"wait 0.5", Kind::Wait, "", "", 30},
        {"wait 0", Kind::Wait, "", "", 0},
        {"wait 1.1", Kind::Wait, "", "", 66},
        {"frames 7", Kind::Frames, "", "", 7},
        {"press Canvas/Play", Kind::Press, "Canvas/Play", "", 0},
        {"press \"Main Menu/Play\"", Kind::Press, "Main Menu/Play", "", 0},
        {"hold Canvas/Right", Kind::Hold, "Canvas/Right", "", 0},
        {"release Canvas/Right", Kind::Release, "Canvas/Right", "", 0},
        {"type Canvas/Name \"Zoë K\"", Kind::Type, "Canvas/Name", "Zoë K", 0},
        {"type Canvas/Name \"\"", Kind::Type, "Canvas/Name", "", 0},
        {"activate Canvas/Panel", Kind::Activate, "Canvas/Panel", "", 0},
        {"deactivate Canvas/Panel", Kind::Deactivate, "Canvas/Panel", "", 0},
        {"background", Kind::Background, "", "", 0},
        {"foreground", Kind::Foreground, "", "", 0},
        {"expect-log Loaded", Kind::ExpectLog, "", "Loaded", 0},
        {"expect-log \"say \\\"hi\\\" \\\\ # not a comment\"", Kind::ExpectLog, "",
         "say \"hi\" \\ # not a comment", 0},
        {"expect-log-within 1.5 \"Scene ready\"", Kind::ExpectLogWithin, "", "Scene ready", 90},
        {"expect-active Canvas", Kind::ExpectActive, "Canvas", "", 0},
        {"expect-inactive Canvas/Panel", Kind::ExpectInactive, "Canvas/Panel", "", 0},
        {"wait-until-active Canvas/Menu 2", Kind::WaitUntilActive, "Canvas/Menu", "", 120},
        {"expect-text Hud/Cash \"$ 1,200\"", Kind::ExpectText, "Hud/Cash", "$ 1,200", 0},
        {"expect-text Hud/Cash \"\"", Kind::ExpectText, "Hud/Cash", "", 0},
        {"expect-key Coins 5   # five coins", Kind::ExpectKey, "Coins", "5", 0},
        {"\texpect-key PlayerName \"Ria K\"\r", Kind::ExpectKey, "PlayerName", "Ria K", 0},
        {"expect-file-contains logs/citybite.log started", Kind::ExpectFileContains, "logs/citybite.log",
         "started", 0},
    };
    for (const auto& c : cases) {
        auto script = ScenarioScript::Parse(c.line, "case");
        // These two checks are fatal because steps[0] below is valid only when the line gave a
        // step. A failure here ends the whole test, so later rows are not tried.
        ASSERT_TRUE(script.ok()) << c.line << "\n" << JoinedErrors(script);
        ASSERT_EQ(script.steps.size(), 1u) << c.line;
        const auto& step = script.steps[0];
        EXPECT_EQ(step.kind, c.kind) << c.line;
        EXPECT_EQ(step.target, c.target) << c.line;
        EXPECT_EQ(step.text, c.text) << c.line;
        EXPECT_EQ(step.frames, c.frames) << c.line;
    }
}

TEST(ScenarioScriptTest, ValuesOfMoveAndNetwork) {
    auto script = ScenarioScript::Parse("move Rider 1 -2 3.5\nnetwork off\nnetwork on\n", "values");
    ASSERT_TRUE(script.ok()) << JoinedErrors(script);
    ASSERT_EQ(script.steps.size(), 3u);
    // Compared exactly, which works because 1, -2 and 3.5 have exact binary forms. Pick similar
    // values when changing the line.
    EXPECT_EQ(script.steps[0].position, Vec3(1, -2, 3.5f));
    EXPECT_FALSE(script.steps[1].on);
    EXPECT_TRUE(script.steps[2].on);
}

// For drive, the first number is the throttle and the second the steering. The near checks name
// two objects: the first goes to target and the second to other.
TEST(ScenarioScriptTest, ValuesOfDriveAndTheNearChecks) {
    auto script = ScenarioScript::Parse(
        "drive Player/Van_0 1 -0.25\nexpect-near Rider Van/DropOff 0.5\nwait-until-near Van Stop 3 20\n",
        "near");
    ASSERT_TRUE(script.ok()) << JoinedErrors(script);
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(script.steps[0].kind, Kind::Drive);
    EXPECT_EQ(script.steps[0].target, "Player/Van_0");
    EXPECT_FLOAT_EQ(script.steps[0].throttle, 1.0f);
    EXPECT_FLOAT_EQ(script.steps[0].steer, -0.25f);
    EXPECT_EQ(script.steps[1].kind, Kind::ExpectNear);
    EXPECT_EQ(script.steps[1].target, "Rider");
    EXPECT_EQ(script.steps[1].other, "Van/DropOff");
    EXPECT_FLOAT_EQ(script.steps[1].metres, 0.5f);
    EXPECT_EQ(script.steps[2].kind, Kind::WaitUntilNear);
    // The last number on the line is the time limit in seconds, kept as frames: 20 * 60 = 1200.
    EXPECT_EQ(script.steps[2].frames, 1200);
}

// The level is stored as written: 2 stays 2 and is not turned into an index from zero. The
// smallest level accepted is 1, as the table of bad lines shows.
TEST(ScenarioScriptTest, LaunchLevelCountsFromOne) {
    auto script = ScenarioScript::Parse("launch-level 2\nload-scene Gameplay\n", "levels");
    ASSERT_TRUE(script.ok()) << JoinedErrors(script);
    EXPECT_EQ(script.steps[0].kind, Kind::LaunchLevel);
    EXPECT_EQ(script.steps[0].level, 2);
    EXPECT_EQ(script.steps[1].kind, Kind::LoadScene);
    EXPECT_EQ(script.steps[1].target, "Gameplay");
}

TEST(ScenarioScriptTest, ClockStepsReadALocalTimeAndASignedMove) {
    auto script = ScenarioScript::Parse("set-clock 2031-03-04T05:06:07\nadvance-clock -90.5\nadvance-clock 86400\n", "clock");
    ASSERT_TRUE(script.ok()) << JoinedErrors(script);
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(script.steps[0].kind, Kind::SetClock);
    // The expected ticks come from the same local time parser, so no tick count is written into
    // the test. The dereference relies on this date being a valid one.
    EXPECT_EQ(script.steps[0].clockTicks, *WallClock::ParseLocal("2031-03-04T05:06:07"));
    EXPECT_EQ(script.steps[1].kind, Kind::AdvanceClock);
    // Unlike the waits, a clock move stays in seconds, with its sign and fraction, and is not
    // rounded to frames.
    EXPECT_DOUBLE_EQ(script.steps[1].clockSeconds, -90.5);
    EXPECT_DOUBLE_EQ(script.steps[2].clockSeconds, 86400);
}

TEST(ScenarioScriptTest, CommentsAndBlankLinesKeepLineNumbers) {
    auto script = ScenarioScript::Parse(
        "# opening\n\n   \nframes 1\n  # indented comment\nquit\nexpect-log bye", "numbers");
    ASSERT_TRUE(script.ok()) << JoinedErrors(script);
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(script.steps[0].line, 4);
    EXPECT_EQ(script.steps[1].line, 6);
    EXPECT_EQ(script.steps[2].line, 7);
    EXPECT_EQ(script.steps[2].source, "expect-log bye");
}

// Rows hold a part of the message, so a short one such as "SECONDS must be a number" matches
// whatever follows. Besides wrong words and counts, they cover numbers with trailing letters (2s),
// nan, values out of range (1e9 is above 86400), a date that does not exist (30 February), and
// paths that leave the data folder, also by climbing back out of a subfolder.
TEST(ScenarioScriptTest, EachKindOfBadLineIsReportedWithItsLineNumber) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"jump 3", "unknown step 'jump'"},
        {"Wait 1", "unknown step 'Wait'"},
        {"wait", "'wait' takes 1 argument, got 0 (usage: wait SECONDS)"},
        {"wait 1 2", "'wait' takes 1 argument, got 2"},
        {"wait abc", "SECONDS must be a number from 0 to 86400, got 'abc'"},
        {"wait 2s", "SECONDS must be a number"},
        {"wait -1", "SECONDS must be a number"},
        {"wait nan", "SECONDS must be a number"},
        {"wait 1e9", "SECONDS must be a number"},
        {"frames 1.5", "N must be a whole number"},
        {"frames -3", "N must be a whole number"},
        {"move Rider 1 2", "'move' takes 4 arguments, got 3 (usage: move PATH X Y Z)"},
        {"move Rider 1 x 3", "Y must be a number, got 'x'"},
        {"network maybe", "expected on or off, got 'maybe'"},
        {"drive Van 2 0", "THROTTLE must be a number from -1 to 1, got '2'"},
        {"drive Van 0 left", "STEER must be a number from -1 to 1"},
        {"expect-near Rider Van -1", "METRES must be a number from 0"},
        {"expect-near Rider \"\" 1", "OTHER is empty"},
        {"launch-level 0", "LEVEL must be a level number from 1, got '0'"},
        {"launch-level two", "LEVEL must be a level number from 1"},
        {"set-clock 2030-02-30T10:00:00", "DATETIME must be a local time YYYY-MM-DDTHH:MM:SS, got '2030-02-30T10:00:00'"},
        {"set-clock \"2030-01-01 10:00:00\"", "DATETIME must be a local time"},
        {"set-clock tomorrow", "DATETIME must be a local time"},
        {"advance-clock 1e12", "DELTA must be a number of seconds within ten years either way"},
        {"advance-clock soon", "DELTA must be a number of seconds"},
        {"set-key Day long 3", "expected int, float or string, got 'long'"},
        {"set-key Day int 2.5", "VALUE must be a whole number for an int, got '2.5'"},
        {"set-key Music float loud", "VALUE must be a number for a float, got 'loud'"},
        {"set-key Day int", "'set-key' takes 3 arguments, got 2"},
        {"advance-clock", "'advance-clock' takes 1 argument, got 0 (usage: advance-clock DELTA)"},
        {"load-scene", "'load-scene' takes 1 argument, got 0"},
        {"background now", "'background' takes 0 arguments, got 1"},
        {"press \"\"", "PATH is empty"},
        {"type Canvas/Name", "'type' takes 2 arguments, got 1 (usage: type PATH TEXT)"},
        {"hold", "'hold' takes 1 argument, got 0 (usage: hold PATH)"},
        {"expect-key \"\" 3", "KEY is empty"},
        {"expect-file-contains /etc/passwd root", "FILE must be relative to the data folder"},
        {"expect-file-contains ../outside.txt x", "FILE must stay inside the data folder"},
        {"expect-file-contains logs/../../outside.txt x", "FILE must stay inside the data folder"},
        {"expect-log \"\"", "TEXT is empty and would match anything"},
        {"expect-log-within 2 \"\"", "TEXT is empty"},
        {"expect-text Hud \"open", "a quoted word has no closing quote"},
        {"expect-text Hud \"a\"b", "a closing quote must end its word"},
        {"expect-text Hud a\"b\"", "a quote may only start a word"},
    };
    for (const auto& c : cases) {
        // The line under test is always the third, between good lines. That fixes the expected
        // prefix at "bad.txt:3: " and shows that neither good neighbour adds an error or leaves a
        // step behind.
        std::string text = "# a good start\nframes 1\n" + std::string(c.line) + "\nframes 1\n";
        auto script = ScenarioScript::Parse(text, "bad.txt");
        ASSERT_EQ(script.errors.size(), 1u) << c.line << "\n" << JoinedErrors(script);
        EXPECT_TRUE(script.errors[0].starts_with("bad.txt:3: ")) << script.errors[0];
        EXPECT_NE(script.errors[0].find(c.error), std::string::npos)
            << c.line << "\n  got: " << script.errors[0];
        EXPECT_TRUE(script.steps.empty()) << "a refused script must not run at all: " << c.line;
    }
}

TEST(ScenarioScriptTest, EveryBadLineIsReportedNotJustTheFirst) {
    auto script = ScenarioScript::Parse("jump\nframes 1\nwait x\npress\n", "many.txt");
    ASSERT_EQ(script.errors.size(), 3u) << JoinedErrors(script);
    EXPECT_TRUE(script.errors[0].starts_with("many.txt:1: "));
    EXPECT_TRUE(script.errors[1].starts_with("many.txt:3: "));
    EXPECT_TRUE(script.errors[2].starts_with("many.txt:4: "));
}

TEST(ScenarioScriptTest, OnlyChecksMayFollowQuit) {
    for (const char* after :
         {"wait 1", "frames 1", "press Canvas/Play", "expect-log-within 1 x", "quit", "background"}) {
        auto script =
            ScenarioScript::Parse("frames 1\nquit\nexpect-log ok\n" + std::string(after), "quit.txt");
        ASSERT_EQ(script.errors.size(), 1u) << after;
        EXPECT_TRUE(script.errors[0].starts_with("quit.txt:4: ")) << script.errors[0];
        EXPECT_NE(script.errors[0].find("after 'quit' on line 2"), std::string::npos) << script.errors[0];
    }
}

// Built on GameTest for its dataDir, which the tests that read real files need.
class ScenarioScriptFileTest : public GameTest {};

TEST_F(ScenarioScriptFileTest, UnreadablePathIsOneErrorNamingIt) {
    // The second path exists but is a directory. Some platforms let a directory be opened as a
    // stream and fail only on reading, so a check on opening alone would not be enough. The
    // message carries no line number, since no line was read.
    for (std::string path : {dataDir + "/no-such-script.txt", dataDir}) {
        auto script = ScenarioScript::Load(path);
        ASSERT_EQ(script.errors.size(), 1u) << path;
        EXPECT_EQ(script.errors[0], path + ": cannot read the script");
        EXPECT_TRUE(script.steps.empty());
    }
}

TEST_F(ScenarioScriptFileTest, FileIsReadWithItsNameInMessages) {
    std::string path = dataDir + "/menu.txt";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Load reads it. The carriage returns must not show up in the quoted word: the message says
    // 'fly' and nothing more.
    std::ofstream(path) << "frames 1\r\nfly\r\n";
    auto script = ScenarioScript::Load(path);
    ASSERT_EQ(script.errors.size(), 1u);
    EXPECT_EQ(script.errors[0], path + ":2: unknown step 'fly'");
}
