// What the player holds on the keyboard and the game controllers in one
// frame: the keys and pad buttons down, and the pad's sticks and triggers.
// The window fills one each frame (or a replay does); the controls read it.
// Names are what the recorded input files and the key caps on the HUD show.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string_view>

enum class Key {
    W, A, S, D, Q, E, R, F, C, H, T, B, Z, X, V, N, O, Tab, Enter, Backspace,
    Up, Down, Left, Right, Space, LeftShift, LeftCtrl, Escape, Equals, Minus,
    Count
};

enum class PadButton {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

// Sticks run -1..1 (y down, as the controllers report it), triggers 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

struct InputFrame {
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
    static constexpr size_t kAxes = static_cast<size_t>(PadAxis::Count);

    std::bitset<kKeys> keys;
    std::bitset<kPadButtons> pad;
    std::array<float, kAxes> axes{};

    bool Down(Key k) const { return keys[static_cast<size_t>(k)]; }
    bool Down(PadButton b) const { return pad[static_cast<size_t>(b)]; }
    float Axis(PadAxis a) const { return axes[static_cast<size_t>(a)]; }
    void Set(Key k, bool down) { keys[static_cast<size_t>(k)] = down; }
    void Set(PadButton b, bool down) { pad[static_cast<size_t>(b)] = down; }
    void Set(PadAxis a, float value) { axes[static_cast<size_t>(a)] = value; }
    bool operator==(const InputFrame&) const = default;

    static std::string_view Name(Key k);
    static std::string_view Name(PadButton b);
    static std::string_view Name(PadAxis a);
    static std::optional<Key> KeyNamed(std::string_view name);
    static std::optional<PadButton> PadButtonNamed(std::string_view name);
    static std::optional<PadAxis> PadAxisNamed(std::string_view name);
};
