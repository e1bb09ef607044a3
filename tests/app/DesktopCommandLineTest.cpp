/*
 * Checks the options that belong to running in a window: first that they reach their fields, then
 * that wrong combinations are refused. Each case is one call to CommandLine::Parse, with no window
 * opened. Many of these options are valid only beside --window, and some also depend on or exclude
 * one another, so the second test is mostly about pairs rather than single values.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "app/CommandLine.h"

namespace {
CommandLine Parse(std::vector<std::string_view> arguments) { return CommandLine::Parse(arguments); }
}  // namespace

class DesktopCommandLineTest : public GameTest {};

// Besides the values given, this checks what a field holds when its option is absent, so a switch
// that is on by default would be caught.
TEST_F(DesktopCommandLineTest, WindowOptionsAreReadAlongsideTheOthers) {
    CommandLine options = Parse(
        {"--window", "--seconds", "3", "--screenshot", "out.png", "--scene", "Gameplay", "--level", "2",
         "--frame-stats", "--record", "play.txt"});
    // The long list must be accepted as a whole before its fields mean anything.
    ASSERT_EQ(options.error, "");
    EXPECT_TRUE(options.window);
    EXPECT_TRUE(options.frameStats);
    EXPECT_EQ(options.record, "play.txt");
    const CommandLine sized = Parse({"--window", "--window-size", "800x600"});
    EXPECT_EQ(sized.error, "");
    EXPECT_EQ(sized.windowWidth, 800);
    EXPECT_EQ(sized.windowHeight, 600);
    // Looks back at the first command line, which named no size, to show that the default is 1280
    // wide.
    EXPECT_EQ(options.windowWidth, 1280) << "the usual size unless asked";
    // --replay is parsed on its own because it cannot be combined with the --record used above.
    EXPECT_EQ(Parse({"--window", "--replay", "play.txt"}).replay, "play.txt");
    EXPECT_EQ(options.screenshot, "out.png");
    EXPECT_EQ(options.seconds, 3.0);
    EXPECT_EQ(options.launch.scene, "Gameplay");
    // The player's level 2 is stored as index 1.
    EXPECT_EQ(options.launch.levelIndex, 1);
    EXPECT_FALSE(Parse({}).window);
    EXPECT_FALSE(Parse({"--window"}).frameStats);
    EXPECT_EQ(Parse({"--window", "--frame-trace", "frames.tsv"}).frameTrace, "frames.tsv");
    EXPECT_FALSE(Parse({"--window"}).frameTrace);
    EXPECT_EQ(Parse({"--window", "--audio-capture=run.wav"}).audioCapture, "run.wav");
    EXPECT_FALSE(Parse({"--window"}).audioCapture);
    // A script plays in the window too, so a picture can be taken of what it set up.
    const CommandLine scripted = Parse({"--window", "--script", "run.txt", "--seconds", "9", "--screenshot", "a.png"});
    // --screenshot is accepted here because --seconds is present; a script does not stand in for
    // it.
    EXPECT_EQ(scripted.error, "");
    EXPECT_EQ(scripted.script, "run.txt");
    EXPECT_TRUE(Parse({"--window", "--chase-view"}).chaseView);
    EXPECT_FALSE(Parse({"--window"}).chaseView);
}

// Three kinds of mistake are mixed here: an option without the one it needs, two that exclude each
// other, and a missing or unwanted value. A following option is never taken as a value, so
// "--screenshot --seconds 1" reports the missing file name and not a file called "--seconds". For
// the size, "800" has the wrong form, while "100x100" has the right form but lies below 320x240;
// both get the same message with the words as typed.
TEST_F(DesktopCommandLineTest, WindowOptionsThatCannotWorkTogetherAreRefused) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"--screenshot", "a.png", "--seconds", "1"}, "--screenshot needs --window"},
        {{"--window", "--screenshot", "a.png"},
         "--screenshot needs --seconds, the time to run before the picture"},
        {{"--window=yes"}, "--window takes no value"},
        {{"--window", "--window"}, "--window is given more than once"},
        {{"--window", "--screenshot", "--seconds", "1"}, "--screenshot needs a value before '--seconds'"},
        {{"--frame-stats"}, "--frame-stats needs --window"},
        {{"--frame-trace", "frames.tsv"}, "--frame-trace needs --window"},
        {{"--window", "--frame-trace"}, "--frame-trace needs a value"},
        {{"--chase-view"}, "--chase-view needs --window"},
        {{"--window", "--chase-view=1"}, "--chase-view takes no value"},
        {{"--window", "--frame-stats=1"}, "--frame-stats takes no value"},
        {{"--audio-capture", "run.wav"}, "--audio-capture needs --window"},
        {{"--window", "--audio-capture"}, "--audio-capture needs a value"},
        {{"--window", "--audio-capture", "--seconds", "1"}, "--audio-capture needs a value before '--seconds'"},
        {{"--record", "a.txt"}, "--record needs --window"},
        {{"--window-size", "800x600"}, "--window-size needs --window"},
        {{"--window", "--window-size", "800"}, "--window-size takes WIDTHxHEIGHT from 320x240 to 7680x4320, not '800'"},
        {{"--window", "--window-size", "100x100"},
         "--window-size takes WIDTHxHEIGHT from 320x240 to 7680x4320, not '100x100'"},
        {{"--replay", "a.txt"}, "--replay needs --window"},
        {{"--window", "--record", "a.txt", "--replay", "b.txt"}, "--record and --replay cannot be given together"},
        {{"--window", "--replay"}, "--replay needs a value"},
    };
    // The whole message is compared, not just its start, so a change of wording or of the size
    // limits in the parser must be made here too. The first word is printed to help find the
    // failing row, which means a row must have at least one argument.
    for (const Case& c : cases) EXPECT_EQ(Parse(c.arguments).error, c.error) << c.arguments.front();
}
