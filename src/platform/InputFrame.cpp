/*
 * Turns keys, pad buttons and axes into text names and back, using three tables indexed by enum
 * value. Name reads a table directly, while the lookups by name share one linear search over the
 * same table. A name written out therefore parses back to the value it came from.
 */
#include "platform/InputFrame.h"

namespace {
// Must stay in the order of enum Key: a key inserted only there shifts the later names.
constexpr std::array<std::string_view, InputFrame::kKeys> kKeyNames = {
    "W",  "A",     "S",    "D",     "Q",     "E",         "R",        "F",      "C",      "H",
    "T",  "B",     "Z",    "X",     "V",     "N",         "O",        "Tab",       "Enter",    "Backspace", "Up", "Down",
    "Left", "Right", "Space", "LeftShift", "LeftCtrl", "Escape", "Equals", "Minus"};
// The Pad prefix keeps PadA apart from the key A.
constexpr std::array<std::string_view, InputFrame::kPadButtons> kPadNames = {
    "PadA",          "PadB",      "PadX",       "PadY",       "PadBack",     "PadStart",    "PadLB",
    "PadRB",         "PadLStick", "PadRStick",  "PadUp",      "PadDown",     "PadLeft",     "PadRight"};
constexpr std::array<std::string_view, InputFrame::kAxes> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

template <class E, size_t N>
std::optional<E> Named(const std::array<std::string_view, N>& names, std::string_view name) {
    // The match is exact, including case.
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}
}  // namespace

std::string_view InputFrame::Name(Key k) { return kKeyNames[static_cast<size_t>(k)]; }
std::string_view InputFrame::Name(PadButton b) { return kPadNames[static_cast<size_t>(b)]; }
std::string_view InputFrame::Name(PadAxis a) { return kAxisNames[static_cast<size_t>(a)]; }
std::optional<Key> InputFrame::KeyNamed(std::string_view name) { return Named<Key>(kKeyNames, name); }
std::optional<PadButton> InputFrame::PadButtonNamed(std::string_view name) {
    return Named<PadButton>(kPadNames, name);
}
std::optional<PadAxis> InputFrame::PadAxisNamed(std::string_view name) { return Named<PadAxis>(kAxisNames, name); }
