// The one table of the desk's controls: which key and which game-controller
// button press which of the HUD's buttons, and how the keys, sticks and
// triggers make the walking, driving and flying axes. The README lists the
// same table; each HUD button shows its key from here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/InputFrame.h"

class GameObject;

struct ButtonAction {
    const char* what;  // for the README and the log
    Key key;
    PadButton pad;
    // The HUD buttons it presses, each by the end of its object path
    // ("OrderPanel/Accept"); the first one that can be pressed is.
    std::vector<std::string_view> buttons;
};

struct ControlAxes {
    float forward = 0;  // walk ahead, throttle; below zero back, brake then reverse
    float turn = 0;     // right positive
    float lift = 0;     // the helicopter: up positive
    float brake = 0;    // 0..1
    bool operator==(const ControlAxes&) const = default;
};

namespace ControlMap {
const std::vector<ButtonAction>& Actions();
// The axes the player holds. On foot the left stick walks; in a vehicle the
// triggers drive and the stick steers.
ControlAxes Axes(const InputFrame& input, bool onFoot);
// The cap a key shows on the HUD ("F", "Enter", "Esc").
std::string KeyCap(Key key);
// The action whose list names this button, if any.
const ButtonAction* ActionFor(const GameObject& button);
// What the button's key cap says: its action's key, or the throttle's on the
// van's pedal; empty for a button only the mouse presses.
std::string KeyCapFor(const GameObject& button);
// Whether the object's path ends with `tail` ("Panel/Button" or "Button").
bool PathEndsWith(const GameObject& object, std::string_view tail);
}  // namespace ControlMap
