/*
 * Turns the argument list into a CommandLine, or into one message saying why it was refused. Parse
 * splits each argument into name and value, sets the plain switches itself and passes valued
 * options to ReadValue, which checks the text and stores it. The first complaint ends the loop.
 * Rules that tie options together run after it, so the order in which options are typed does not
 * matter. Paths and names are stored as given, without looking at the disk.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <set>

namespace {
// A day of game time: far beyond any run, and its frame count stays small.
constexpr double kMaxSeconds = 86400;

// Accepts a number only if it fills the whole text. For "12x" from_chars stops at the x, so `end`
// falls short and the result is empty. An out-of-range number sets `ec`, and a leading space or
// plus sign is not accepted either.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Reads one option's value into `options`; the answer is the complaint, if any.
std::string ReadValue(std::string_view option, std::string_view value, CommandLine& options) {
    // Reached by "--seed=", where the text after the equals sign is empty.
    if (value.empty()) return std::string(option) + " needs a value";
    if (option == "--data-dir") {
        options.dataDir = std::string(value);
    } else if (option == "--script") {
        options.script = std::string(value);
    } else if (option == "--screenshot") {
        options.screenshot = std::string(value);
    } else if (option == "--window-size") {
        // For "1280x720" x is 4, giving 1280 and 720. Without an x the width takes the whole text
        // and the height stays empty, so the value is refused. "1280x720x2" fails as well, since
        // "720x2" is not a whole number.
        const size_t x = value.find('x');
        auto width = ParseWhole<int>(value.substr(0, x));
        auto height = x == std::string_view::npos ? std::nullopt : ParseWhole<int>(value.substr(x + 1));
        if (!width || !height || *width < 320 || *height < 240 || *width > 7680 || *height > 4320)
            return "--window-size takes WIDTHxHEIGHT from 320x240 to 7680x4320, not " + Quoted(value);
        options.windowWidth = *width;
        options.windowHeight = *height;
    } else if (option == "--audio-capture") {
        options.audioCapture = std::string(value);
    } else if (option == "--config-url") {
        options.launch.configUrl = std::string(value);
    } else if (option == "--record") {
        options.record = std::string(value);
    } else if (option == "--replay") {
        options.replay = std::string(value);
    } else if (option == "--frame-trace") {
        options.frameTrace = std::string(value);
    } else if (option == "--scene") {
        options.launch.scene = std::string(value);
    } else if (option == "--seconds") {
        auto seconds = ParseWhole<double>(value);
        // from_chars also reads "inf" and "nan". The isfinite test is needed for nan, which would
        // slip through both range comparisons.
        if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds > kMaxSeconds)
            return "--seconds takes a number of seconds from 0 to 86400, not " + Quoted(value);
        options.seconds = *seconds;
    } else if (option == "--level") {
        auto level = ParseWhole<int>(value);
        if (!level || *level < 1) return "--level takes a level number from 1, not " + Quoted(value);
        // Users count levels from 1, the game from 0: "--level 3" stores 2.
        options.launch.levelIndex = *level - 1;
    } else if (option == "--seed") {
        // The 32-bit unsigned type sets the limits by itself: 4294967296 is out of range, and a
        // minus sign does not parse.
        auto seed = ParseWhole<uint32_t>(value);
        if (!seed) return "--seed takes a whole number from 0 to 4294967295, not " + Quoted(value);
        options.launch.seed = *seed;
    }
    // An option without a branch above would also end here, accepted but ignored, so each name in
    // kWithValue needs its own branch.
    return {};
}
}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string_view>& arguments) {
    // Names listed here take a value, either after an equals sign or as the next argument.
    static const std::set<std::string_view> kWithValue = {"--data-dir", "--seconds", "--script",    "--scene",
                                                          "--level",    "--seed",    "--screenshot", "--window-size",
                                                          "--audio-capture", "--config-url",
                                                          "--record",   "--replay", "--frame-trace"};
    CommandLine options;
    // Holds option names without their values. The views point into the caller's text, which
    // outlives this call.
    std::set<std::string_view> seen;
    for (size_t i = 0; i < arguments.size() && options.error.empty(); ++i) {
        std::string_view argument = arguments[i];
        // Splits at the first equals sign, so "--script=a=b" gives the value "a=b". With none,
        // find returns npos and the option is the whole argument.
        std::string_view option = argument.substr(0, argument.find('='));
        bool inlineValue = option.size() < argument.size();
        // The insert comes first in the test so that each name is recorded, whatever its form.
        // Repeating "-h" is allowed, as it lacks the double dash.
        if (!seen.insert(option).second && option.starts_with("--")) {
            options.error = std::string(option) + " is given more than once";
        } else if (kWithValue.count(option)) {
            if (inlineValue) {
                // Skips the equals sign. This form also admits a value that itself starts with two
                // dashes, which the separate form below refuses.
                options.error = ReadValue(option, argument.substr(option.size() + 1), options);
            } else if (i + 1 < arguments.size() && arguments[i + 1].starts_with("--")) {
                // A forgotten value must not swallow the next option as a folder or file name.
                options.error = std::string(option) + " needs a value before " + Quoted(arguments[i + 1]);
            } else if (i + 1 < arguments.size()) {
                // The extra step consumes the value, so the loop does not read it as an option. A
                // single dash is let through: "--seconds -5" gets here and fails the range check
                // with a fitting message.
                options.error = ReadValue(option, arguments[++i], options);
            } else {
                options.error = std::string(option) + " needs a value";
            }
        } else if ((option == "--autopilot" || option == "--window" || option == "--frame-stats" ||
                    option == "--chase-view" || option == "--help" || option == "-h") &&
                   !inlineValue) {
            // The final else stands for both "--help" and "-h"; a new switch needs its own branch
            // before it.
            if (option == "--autopilot")
                options.launch.autopilot = true;
            else if (option == "--window")
                options.window = true;
            else if (option == "--frame-stats")
                options.frameStats = true;
            else if (option == "--chase-view")
                options.chaseView = true;
            else
                options.help = true;
        } else if (option == "--autopilot" || option == "--window" || option == "--frame-stats" ||
                   option == "--chase-view" || option == "--help") {
            // Reached by forms such as "--window=1"; without a value the branch above would have
            // taken it.
            options.error = std::string(option) + " takes no value";
        } else if (argument.starts_with("-")) {
            // Also catches a lone dash and "-h=1".
            options.error = "unknown option " + Quoted(argument);
        } else {
            options.error = "unexpected argument " + Quoted(argument);
        }
    }
    // One chain, so the first broken rule gives the message. The seconds test asks whether a value
    // was given, so 0 is enough. The window size has defaults that hide whether it was typed,
    // hence the look into `seen`. A request for help does not skip these rules.
    if (options.error.empty() && options.screenshot && !options.window)
        options.error = "--screenshot needs --window";
    else if (options.error.empty() && options.screenshot && !options.seconds)
        options.error = "--screenshot needs --seconds, the time to run before the picture";
    else if (options.error.empty() && seen.count("--window-size") && !options.window)
        options.error = "--window-size needs --window";
    else if (options.error.empty() && options.frameStats && !options.window)
        options.error = "--frame-stats needs --window";
    else if (options.error.empty() && options.frameTrace && !options.window)
        options.error = "--frame-trace needs --window";
    else if (options.error.empty() && options.chaseView && !options.window)
        options.error = "--chase-view needs --window";
    else if (options.error.empty() && options.audioCapture && !options.window)
        options.error = "--audio-capture needs --window";
    else if (options.error.empty() && (options.record || options.replay) && !options.window)
        options.error = std::string(options.record ? "--record" : "--replay") + " needs --window";
    else if (options.error.empty() && options.record && options.replay)
        options.error = "--record and --replay cannot be given together";
    // After an error the other fields may be partly filled, so callers must look at `error` first.
    return options;
}

// The limits and defaults in this text are typed by hand: 86400 repeats kMaxSeconds and 1280x720
// the window fields. Change them together, and add a line here for each new option.
std::string CommandLine::Usage() {
    return "usage: citybite [options]\n"
           "\n"
           "Runs the game headless at 60 frames of game time per second, as fast as the\n"
           "machine allows, until it quits, the script ends or --seconds have passed.\n"
           "\n"
           "  --data-dir DIR   keep the save file, settings and citybite.log in DIR\n"
           "                   (default: $CITYBITE_DATA_DIR, else $XDG_DATA_HOME/citybite)\n"
           "  --seconds N      quit cleanly after N seconds of game time (0 to 86400)\n"
           "  --script FILE    play a scenario script; a failed step exits with code 1\n"
           "  --scene NAME     start in the scene NAME instead of the first one\n"
           "  --level N        the level the gameplay scene starts, from 1\n"
           "  --autopilot      let the autopilot play\n"
           "  --seed N         seed the random numbers, for a repeatable run\n"
           "  --config-url URL fetch the remote configuration (a JSON object) from URL\n"
           "                   (default: $CITYBITE_CONFIG_URL, else the setting\n"
           "                   RemoteConfigUrl; with none the game plays on its defaults)\n"
           "  --window         play in a desktop window (keys: W/A/S/D or arrows, Space,\n"
           "                   E/Q, Esc); --seconds then counts real time\n"
           "  --screenshot F   with --window and --seconds: write the last frame to F (PNG)\n"
           "  --window-size WxH  with --window: open it WxH pixels large (default 1280x720)\n"
           "  --chase-view     with --window: start in the chase view instead of overhead\n"
           "  --frame-stats    with --window: print the frame times (p50, p95, p99, max)\n"
           "                   when the window closes\n"
           "  --frame-trace F  with --window: write each frame's parts and their times to F\n"
           "  --audio-capture F  with --window: write what the sound device was sent to F (WAV)\n"
           "  --record F       with --window: write the keys and controller input to F\n"
           "  --replay F       with --window: play the input recorded in F, then quit\n"
           "  --help           show this text\n"
           "\n"
           "Exit codes: 0 done, 1 a script step failed (or the screenshot could not be\n"
           "written), 2 bad options, a bad script or an unusable data folder, 3 no\n"
           "window could be opened.\n";
}
