/*
 * Turns script text into checked steps, or into a list of errors and no steps. Load reads a file
 * whole and hands it to Parse, which goes line by line: SplitWords cuts the line into words,
 * ParseStep finds the first word in kSyntax, and ReadArgument converts each argument by the name
 * the table gives it. Problems travel up as strings, empty when all is well, and Parse adds the
 * script name and line number. Only the rule about quit looks across lines.
 */
#include "platform/ScenarioScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/WallClock.h"

namespace {
using Kind = ScenarioStepKind;

struct Syntax {
    std::string_view word;
    Kind kind;
    std::string_view arguments;  // argument names, in order, separated by one space
};

// A row drives both parsing and the usage text: the number of names fixes how many arguments a
// step takes, and each name picks the branch in ReadArgument. 'PATH X Y Z' means four arguments. A
// name without its own branch there ends up in step.target.
constexpr Syntax kSyntax[] = {
    {"wait", Kind::Wait, "SECONDS"},
    {"frames", Kind::Frames, "N"},
    {"press", Kind::Press, "PATH"},
    {"hold", Kind::Hold, "PATH"},
    {"release", Kind::Release, "PATH"},
    {"type", Kind::Type, "PATH TEXT"},
    {"activate", Kind::Activate, "PATH"},
    {"deactivate", Kind::Deactivate, "PATH"},
    {"move", Kind::Move, "PATH X Y Z"},
    {"drive", Kind::Drive, "PATH THROTTLE STEER"},
    {"network", Kind::Network, "on|off"},
    {"launch-level", Kind::LaunchLevel, "LEVEL"},
    {"load-scene", Kind::LoadScene, "SCENE"},
    {"set-key", Kind::SetKey, "KEY int|float|string VALUE"},
    {"set-clock", Kind::SetClock, "DATETIME"},
    {"advance-clock", Kind::AdvanceClock, "DELTA"},
    {"background", Kind::Background, ""},
    {"foreground", Kind::Foreground, ""},
    {"quit", Kind::Quit, ""},
    {"expect-log", Kind::ExpectLog, "TEXT"},
    {"expect-log-within", Kind::ExpectLogWithin, "SECONDS TEXT"},
    {"expect-active", Kind::ExpectActive, "PATH"},
    {"expect-inactive", Kind::ExpectInactive, "PATH"},
    {"wait-until-active", Kind::WaitUntilActive, "PATH SECONDS"},
    {"expect-text", Kind::ExpectText, "PATH TEXT"},
    {"expect-near", Kind::ExpectNear, "PATH OTHER METRES"},
    {"wait-until-near", Kind::WaitUntilNear, "PATH OTHER METRES SECONDS"},
    {"expect-key", Kind::ExpectKey, "KEY VALUE"},
    {"expect-file-contains", Kind::ExpectFileContains, "FILE TEXT"},
};

// Ten years either way covers any wait the game keeps.
constexpr double kMaxClockMove = 10.0 * 366 * 86400;

// A day of game time is far beyond any scenario and keeps frame counts small.
constexpr double kMaxSeconds = 86400;
// 86400 s at 60 frames a second gives 5184000, so 'frames' and 'wait' share one upper limit.
constexpr int64_t kMaxFrames = static_cast<int64_t>(kMaxSeconds) * kScenarioFramesPerSecond;

// The carriage return counts as a space because Load reads in binary, which leaves one at the end
// of each line of a CRLF file.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

struct Words {
    std::vector<std::string> words;
    std::string error;
};

Words SplitWords(std::string_view line) {
    Words out;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        // Checked only where a word begins, so a#b stays one word.
        if (line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            while (i < n && line[i] != '"') {
                // Steps over the backslash so that the escaped character is added and a quote is
                // not taken for the closing one. Before any other character the backslash stays:
                // "C:\dir" keeps it.
                if (line[i] == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
                word += line[i++];
            }
            if (i == n) {
                out.error = "a quoted word has no closing quote";
                return out;
            }
            ++i;
            if (i < n && !IsSpace(line[i])) {
                out.error = "a closing quote must end its word";
                return out;
            }
        } else {
            while (i < n && !IsSpace(line[i])) {
                if (line[i] == '"') {
                    out.error = "a quote may only start a word";
                    return out;
                }
                word += line[i++];
            }
        }
        // Two quotes with nothing between them still add an empty word, which counts as an
        // argument; later checks decide whether it may be empty.
        out.words.push_back(std::move(word));
    }
    return out;
}

// The views point into text, which must outlive them. Empty lines are kept so that counting the
// results gives true line numbers: "a\n\nb" yields three lines. A final newline adds no extra
// line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> ArgumentNames(std::string_view arguments) {
    std::vector<std::string_view> names;
    while (!arguments.empty()) {
        size_t space = arguments.find(' ');
        names.push_back(arguments.substr(0, space));
        if (space == std::string_view::npos) break;
        arguments.remove_prefix(space + 1);
    }
    return names;
}

// The whole word must be a number: from_chars stops at the first character it cannot use, so 5s
// fails the comparison with the word's end. It also reads inf and nan, which the isfinite test
// turns away.
std::optional<double> ParseNumber(const std::string& word) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int64_t> ParseCount(const std::string& word) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// Fills the step's field for one argument; an empty answer means it was fine.
std::string ReadArgument(std::string_view name, const std::string& word, ScenarioStep& step, int& axis) {
    if (name == "SECONDS") {
        auto seconds = ParseNumber(word);
        if (!seconds || *seconds < 0 || *seconds > kMaxSeconds)
            return "SECONDS must be a number from 0 to 86400, got " + Quoted(word);
        // Rounds to the nearest frame: 0.5 becomes 30 frames, 0.01 (0.6 of a frame) becomes 1 and
        // 0.005 becomes 0.
        step.frames = std::llround(*seconds * kScenarioFramesPerSecond);
    } else if (name == "N") {
        auto count = ParseCount(word);
        if (!count || *count < 0 || *count > kMaxFrames)
            return "N must be a whole number from 0 to " + std::to_string(kMaxFrames) + ", got " +
                   Quoted(word);
        step.frames = *count;
    } else if (name == "X" || name == "Y" || name == "Z") {
        auto value = ParseNumber(word);
        if (!value) return std::string(name) + " must be a number, got " + Quoted(word);
        // ParseStep keeps axis across calls, so X, Y and Z fill elements 0, 1 and 2 in table
        // order.
        step.position[axis++] = static_cast<float>(*value);
    } else if (name == "THROTTLE" || name == "STEER") {
        auto value = ParseNumber(word);
        if (!value || *value < -1 || *value > 1)
            return std::string(name) + " must be a number from -1 to 1, got " + Quoted(word);
        (name == "THROTTLE" ? step.throttle : step.steer) = static_cast<float>(*value);
    } else if (name == "METRES") {
        auto value = ParseNumber(word);
        if (!value || *value < 0) return "METRES must be a number from 0, got " + Quoted(word);
        step.metres = static_cast<float>(*value);
    } else if (name == "OTHER") {
        if (word.empty()) return "OTHER is empty";
        step.other = word;
    } else if (name == "LEVEL") {
        auto level = ParseCount(word);
        if (!level || *level < 1 || *level > 9999)
            return "LEVEL must be a level number from 1, got " + Quoted(word);
        step.level = static_cast<int>(*level);
    } else if (name == "int|float|string") {
        if (word != "int" && word != "float" && word != "string")
            return "expected int, float or string, got " + Quoted(word);
        step.keyType = word;
    } else if (name == "DATETIME") {
        auto ticks = WallClock::ParseLocal(word);
        if (!ticks) return "DATETIME must be a local time YYYY-MM-DDTHH:MM:SS, got " + Quoted(word);
        step.clockTicks = *ticks;
    } else if (name == "DELTA") {
        auto seconds = ParseNumber(word);
        if (!seconds || std::fabs(*seconds) > kMaxClockMove)
            return "DELTA must be a number of seconds within ten years either way, got " + Quoted(word);
        step.clockSeconds = *seconds;
    } else if (name == "on|off") {
        if (word != "on" && word != "off") return "expected on or off, got " + Quoted(word);
        step.on = word == "on";
    } else if (name == "TEXT" || name == "VALUE") {
        step.text = word;
    } else {
        if (word.empty()) return std::string(name) + " is empty";
        if (name == "FILE") {
            std::filesystem::path file(word);
            if (file.is_absolute()) return "FILE must be relative to the data folder, got " + Quoted(word);
            // Compares whole path parts, so a/../b is refused while a..b is an ordinary name. Only
            // the text of the path is looked at here, not the disk.
            for (const auto& part : file)
                if (part == "..")
                    return "FILE must stay inside the data folder (no '..'), got " + Quoted(word);
        }
        step.target = word;
    }
    return {};
}

// Kinds that may follow quit. The waiting forms, such as expect-log-within and wait-until-active,
// are left out because they may need more frames.
bool IsCheck(Kind kind) {
    return kind == Kind::ExpectLog || kind == Kind::ExpectActive || kind == Kind::ExpectInactive ||
           kind == Kind::ExpectText || kind == Kind::ExpectNear || kind == Kind::ExpectKey ||
           kind == Kind::ExpectFileContains;
}

// Text that every log line or file contains makes a check that cannot fail.
bool NeedsNonEmptyText(Kind kind) {
    // expect-text and expect-key are not listed because they compare for equality, where an empty
    // text is a real expectation.
    return kind == Kind::ExpectLog || kind == Kind::ExpectLogWithin || kind == Kind::ExpectFileContains;
}

// Needs at least one word; Parse skips lines that have none. After an error the step may be partly
// filled, so the caller must drop it.
std::string ParseStep(const std::vector<std::string>& words, ScenarioStep& step) {
    const Syntax* syntax = nullptr;
    for (const auto& s : kSyntax)
        if (s.word == words[0]) syntax = &s;
    if (!syntax) return "unknown step " + Quoted(words[0]);

    std::string usage = "usage: " + std::string(syntax->word) +
                        (syntax->arguments.empty() ? "" : " " + std::string(syntax->arguments));
    auto names = ArgumentNames(syntax->arguments);
    size_t given = words.size() - 1;
    // Comparing the counts first keeps words[i + 1] below in range. Text with spaces must be
    // quoted: type Field two words has three arguments where two are wanted.
    if (given != names.size()) {
        return Quoted(syntax->word) + " takes " + std::to_string(names.size()) + " argument" +
               (names.size() == 1 ? "" : "s") + ", got " + std::to_string(given) + " (" + usage + ")";
    }
    step.kind = syntax->kind;
    int axis = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string problem = ReadArgument(names[i], words[i + 1], step, axis);
        if (!problem.empty()) return problem + " (" + usage + ")";
    }
    if (NeedsNonEmptyText(step.kind) && step.text.empty()) return "TEXT is empty and would match anything";
    // These checks follow the loop because they need both the type and the value. The value is
    // only tested; it stays a string in step.text.
    if (step.kind == Kind::SetKey && step.keyType == "int" && !ParseCount(step.text))
        return "VALUE must be a whole number for an int, got " + Quoted(step.text);
    if (step.kind == Kind::SetKey && step.keyType == "float" && !ParseNumber(step.text))
        return "VALUE must be a number for a float, got " + Quoted(step.text);
    return {};
}
}  // namespace

ScenarioScript ScenarioScript::Parse(std::string_view text, std::string name) {
    ScenarioScript script;
    script.name = std::move(name);
    // Line of the quit step; 0 means none so far, as line numbers start at 1.
    int quitLine = 0;
    int lineNumber = 0;
    for (std::string_view line : SplitLines(text)) {
        ++lineNumber;
        auto fail = [&](const std::string& why) {
            script.errors.push_back(script.name + ":" + std::to_string(lineNumber) + ": " + why);
        };
        Words split = SplitWords(line);
        if (!split.error.empty()) {
            fail(split.error);
            continue;
        }
        if (split.words.empty()) continue;

        ScenarioStep step{};
        step.line = lineNumber;
        // Cuts only trailing blanks and the carriage return; indentation and a comment remain. A
        // line that gets here has at least one word, so find_last_not_of finds something.
        step.source = std::string(line.substr(0, line.find_last_not_of(" \t\r") + 1));
        std::string problem = ParseStep(split.words, step);
        if (!problem.empty()) {
            fail(problem);
            continue;
        }
        if (quitLine && !IsCheck(step.kind)) {
            fail(Quoted(split.words[0]) + " after 'quit' on line " + std::to_string(quitLine) +
                 ": only expect- checks may follow quit");
            continue;
        }
        if (step.kind == Kind::Quit) quitLine = lineNumber;
        script.steps.push_back(std::move(step));
    }
    // Good lines are still added after a bad one, so they are cleared here to stop part of a
    // refused script from being played.
    if (!script.errors.empty()) script.steps.clear();
    return script;
}

ScenarioScript ScenarioScript::Load(const std::string& path) {
    // A folder opens like a file and reads as an empty script that would pass.
    std::error_code ec;
    std::ifstream in;
    // The error_code overload returns false for a missing path instead of throwing, so the stream
    // stays closed and the check below reports it.
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        ScenarioScript script;
        script.name = path;
        script.errors.push_back(path + ": cannot read the script");
        return script;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}
