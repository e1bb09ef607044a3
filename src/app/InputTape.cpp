/*
 * Turns input into a list of changes, writes that list as text, reads it back and replays it.
 * Record compares two frames and appends the differences, Text and Parse are the two directions of
 * the file format, and TapePlayer applies the changes to a held state as the frames go by. All of
 * them rely on the changes standing in frame order. A format change has to be made in Text and
 * Parse together.
 */
#include "app/InputTape.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {
constexpr const char* kMagic = "citybite-input 1";
constexpr float kAxisStep = 0.01f;

// Takes the next word off the front of the line: "120 key W 1" gives "120" and leaves " key W 1".
// At the end of the line it gives an empty word, which the number and name checks then deal with.
// The word is a view into the caller's line and is good only as long as that line is unchanged.
std::string_view Word(std::string_view& rest) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const size_t end = rest.find(' ');
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    return word;
}

// The whole text must be the number, so "12x" and an empty word give nothing, as does a value too
// large for T. For an unsigned T a minus sign is refused too.
template <class T>
std::optional<T> Number(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string FormatAxis(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}
}  // namespace

// Frames must be passed in rising order, since the changes are appended as they come and Parse
// refuses a frame that goes back.
void InputTape::Record(int64_t frame, const InputFrame& now, const InputFrame& before) {
    for (size_t i = 0; i < InputFrame::kKeys; ++i)
        if (now.keys[i] != before.keys[i]) changes.push_back({frame, Change::Kind::Key, i, now.keys[i] ? 1.0f : 0});
    for (size_t i = 0; i < InputFrame::kPadButtons; ++i)
        if (now.pad[i] != before.pad[i]) changes.push_back({frame, Change::Kind::Pad, i, now.pad[i] ? 1.0f : 0});
    for (size_t i = 0; i < InputFrame::kAxes; ++i) {
        // The tape holds hundredths: compare with what a replay will hold, so no drift builds up.
        const float kept = std::round(now.axes[i] / kAxisStep) * kAxisStep;
        const float was = std::round(before.axes[i] / kAxisStep) * kAxisStep;
        // Both values are whole hundredths, so they are either equal or about a full step apart,
        // and half a step absorbs the float rounding. A move from 0.424 to 0.426 goes from 0.42 to
        // 0.43 and is kept; one from 0.421 to 0.424 stays at 0.42 and is not.
        if (std::abs(kept - was) >= kAxisStep / 2) changes.push_back({frame, Change::Kind::Axis, i, kept});
    }
    // The end moves on even when nothing changed, so a still stretch at the close of a session is
    // replayed at its full length.
    endFrame = std::max(endFrame, frame);
}

std::string InputTape::Text() const {
    std::ostringstream out;
    out << kMagic << "\n";
    // Settings that were not given are left out, and Parse then leaves them unset.
    if (!scene.empty()) out << "scene " << scene << "\n";
    if (level) out << "level " << *level << "\n";
    if (seed) out << "seed " << *seed << "\n";
    out << "end " << endFrame << "\n";
    for (const Change& c : changes) {
        out << c.frame << " ";
        switch (c.kind) {
            case Change::Kind::Key:
                out << "key " << InputFrame::Name(static_cast<Key>(c.index)) << " " << (c.value > 0 ? 1 : 0);
                break;
            case Change::Kind::Pad:
                out << "pad " << InputFrame::Name(static_cast<PadButton>(c.index)) << " " << (c.value > 0 ? 1 : 0);
                break;
            case Change::Kind::Axis:
                out << "axis " << InputFrame::Name(static_cast<PadAxis>(c.index)) << " " << FormatAxis(c.value);
                break;
        }
        out << "\n";
    }
    return out.str();
}

std::optional<InputTape> InputTape::Parse(const std::string& text, std::string& error) {
    InputTape tape;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool sawEnd = false;
    int64_t lastFrame = 0;
    // The line counter is captured by reference, so the message names the line being read at the
    // time of the failure.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        // A file saved with Windows line endings leaves a carriage return here, which would break
        // the exact match of the first line and the last word of the others.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line != kMagic) return fail("not a recorded input file (it should start '" + std::string(kMagic) + "')");
            continue;
        }
        std::string_view rest = line;
        const std::string_view first = Word(rest);
        // Blank lines and # comments may stand anywhere but on line one, which has already been
        // checked.
        if (first.empty() || first.front() == '#') continue;
        if (first == "scene") {
            tape.scene = std::string(Word(rest));
        } else if (first == "level") {
            auto level = Number<int>(Word(rest));
            if (!level || *level < 1) return fail("the level is a number from 1");
            tape.level = *level;
        } else if (first == "seed") {
            auto seed = Number<uint32_t>(Word(rest));
            if (!seed) return fail("the seed is a whole number");
            tape.seed = *seed;
        } else if (first == "end") {
            auto end = Number<int64_t>(Word(rest));
            if (!end || *end < 0) return fail("the end is a frame number");
            tape.endFrame = *end;
            sawEnd = true;
        } else {
            auto frame = Number<int64_t>(first);
            if (!frame || *frame < 0) return fail("'" + std::string(first) + "' is neither a setting nor a frame");
            // Several changes may share a frame, but none may go back: the player walks the list
            // once and would apply an earlier change late.
            if (*frame < lastFrame) return fail("frame " + std::to_string(*frame) + " comes after a later one");
            lastFrame = *frame;
            // The three are initialised from left to right, each call taking the next word, so
            // their order here is the order in the file.
            const std::string_view kind = Word(rest), name = Word(rest), value = Word(rest);
            Change change;
            change.frame = *frame;
            if (kind == "key" || kind == "pad") {
                const auto bit = Number<int>(value);
                if (!bit || (*bit != 0 && *bit != 1)) return fail("a key or button is 1 (down) or 0 (up)");
                change.value = static_cast<float>(*bit);
                if (kind == "key") {
                    auto key = InputFrame::KeyNamed(name);
                    if (!key) return fail("no key named '" + std::string(name) + "'");
                    change.kind = Change::Kind::Key;
                    change.index = static_cast<size_t>(*key);
                } else {
                    auto button = InputFrame::PadButtonNamed(name);
                    if (!button) return fail("no controller button named '" + std::string(name) + "'");
                    change.kind = Change::Kind::Pad;
                    change.index = static_cast<size_t>(*button);
                }
            } else if (kind == "axis") {
                auto axis = InputFrame::PadAxisNamed(name);
                if (!axis) return fail("no controller axis named '" + std::string(name) + "'");
                const std::string valueText(value);
                char* end = nullptr;
                // strtof needs a terminated string, hence the copy, and it stops at the first
                // character it can't use, hence the test that it reached the end. The finite test
                // is needed because NaN passes both range comparisons.
                const float v = std::strtof(valueText.c_str(), &end);
                if (valueText.empty() || *end != '\0' || !std::isfinite(v) || v < -1 || v > 1)
                    return fail("an axis is a number from -1 to 1");
                change.kind = Change::Kind::Axis;
                change.index = static_cast<size_t>(*axis);
                change.value = v;
            } else {
                return fail("a change is 'key', 'pad' or 'axis', not '" + std::string(kind) + "'");
            }
            tape.changes.push_back(change);
        }
    }
    if (number == 0) return fail("the file is empty");
    if (!sawEnd) return fail("no 'end' line: the recording did not finish");
    // The end line may stand before or after the changes, so this waits until all is read. With an
    // end of 100, a change at frame 100 is accepted and one at 101 is not.
    if (lastFrame > tape.endFrame) {
        error = "line " + std::to_string(number) + ": a change comes after the end";
        return std::nullopt;
    }
    return tape;
}

// Applies the changes not yet played up to this frame and keeps the rest for later. With W down at
// 120 and up at 300, frame 200 still gives W as held. The position only moves forward, so asking
// for an earlier frame does not undo anything. The result refers to the player's own state, which
// the next call may alter, and the tape must outlive the player.
const InputFrame& TapePlayer::At(int64_t frame) {
    const auto& changes = tape_.changes;
    for (; next_ < changes.size() && changes[next_].frame <= frame; ++next_) {
        const InputTape::Change& c = changes[next_];
        switch (c.kind) {
            case InputTape::Change::Kind::Key:
                held_.keys[c.index] = c.value > 0;
                break;
            case InputTape::Change::Kind::Pad:
                held_.pad[c.index] = c.value > 0;
                break;
            case InputTape::Change::Kind::Axis:
                held_.axes[c.index] = c.value;
                break;
        }
    }
    return held_;
}
