// What the HUD shows this frame, read from the scene's UI: every canvas (a
// top-level object with a RectTransform), each of its active panels, and in
// each panel, in hierarchy order, the active texts, buttons, fill bars,
// sliders and text fields. A picture is a fill bar once its fill has been
// seen below full: the HUD's icons and stars stay full and are left out,
// while a fuel gauge keeps its place when it is topped up again. A button carries the texts below it as its
// label; what lies below a slider or a field is its own artwork and is left out. Only what is active is
// visited, so a panel switched off by the game is gone from the next frame.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

class Button;
class GameObject;
class InputField;
class Slider;

struct HudElement {
    enum class Kind { Text, Button, Bar, Slider, Field };
    Kind kind = Kind::Text;
    std::string label;
    Color color = Colors::White;
    float fill = 1;  // bars only
    Ref<Button> button;
    bool pressable = false;
    Ref<Slider> slider;
    float value = 0, minValue = 0, maxValue = 1;  // sliders only
    Ref<InputField> field;
    std::string text;  // fields only: what the field holds
    // Relative to the canvas, in canvas units, y up.
    Vec2 position{0, 0};
    // The scene moved it off its canvas's origin: it is drawn where it stands.
    // The rest is listed in its panel's own window.
    bool placed = false;
};

struct HudPanel {
    std::string name;
    Ref<GameObject> object;
    std::vector<HudElement> elements;
};

struct HudLayout {
    std::vector<HudPanel> panels;
    Vec2 canvasSize{0, 0};  // of the first canvas, for scaling placed elements

    // The pictures whose fill has been seen below full, kept from frame to frame by the caller.
    using FillMemory = std::unordered_set<uint64_t>;
    static HudLayout Collect(FillMemory& filled);
};
