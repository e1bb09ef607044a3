// What the HUD shows this frame, read from the scene's UI: every canvas (a
// top-level object with a RectTransform) fills the window, and each active
// Image, Text, Button, Slider and InputField below it stands where its
// RectTransform puts it, in window pixels. Elements are listed back to front
// in hierarchy order, so a later sibling covers an earlier one, as the scene
// builders stack their panels. A slider's or a field's children are its own
// artwork and are left out; a button's children (its label, its icon) are
// drawn over it. Scroll views move their content and clip it to the view.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class Button;
class GameObject;
class InputField;
class ScrollRect;
class Slider;

// A rectangle in window pixels, from the top left, y down.
struct HudRect {
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    bool Overlaps(const HudRect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    bool Inside(const HudRect& o) const {
        return x >= o.x && y >= o.y && right() <= o.right() && bottom() <= o.bottom();
    }
    HudRect Intersect(const HudRect& o) const;
};

struct HudElement {
    enum class Kind { Image, Text, Button, Slider, Field };
    Kind kind = Kind::Image;
    Ref<GameObject> object;
    HudRect rect;
    HudRect clip;  // what of it may show: its scroll view, else the window

    Color color = Colors::White;  // of the picture, the button's face or the text
    std::string sprite;           // the picture's name; empty: a plain colour
    float fill = 1;
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;

    std::string text;  // texts, and what a field holds
    float fontPixels = 0;
    Text::Align align = Text::Align::Center;

    std::string label;   // buttons: the texts below them, for finding one by what it says
    std::string hotkey;  // buttons: the key that presses it, filled in by the window's controls
    Ref<Button> button;
    bool pressable = false;
    Ref<Slider> slider;
    float value = 0, minValue = 0, maxValue = 1;
    Ref<InputField> field;

    bool interactive() const { return kind == Kind::Button || kind == Kind::Slider || kind == Kind::Field; }
};

struct HudScrollView {
    HudRect rect;
    Ref<ScrollRect> scroll;
    float contentHeight = 0, contentWidth = 0;  // pixels of content beyond the view's own size
};

struct HudLayout {
    Vec2 windowSize{0, 0};
    float pixelsPerUnit = 1;
    std::vector<HudElement> elements;  // back to front
    std::vector<HudScrollView> scrollViews;
    // Where the live minimap's own UI object stands: the map is drawn into it.
    bool minimapShown = false;
    HudRect minimap;

    static HudLayout Collect(Vec2 windowPixels);

    // The control a tap at `point` reaches: the topmost button, slider or
    // field under it, unless a picture drawn over it (a modal panel's
    // backing) takes the tap first. Null when the tap falls on the world.
    const HudElement* HitAt(Vec2 point) const;
    // The scroll view under `point`, if any, for the mouse wheel.
    const HudScrollView* ScrollViewAt(Vec2 point) const;
    // The active buttons that can be pressed, back to front.
    std::vector<const HudElement*> PressableButtons() const;
    // Those of them a tap could reach: nothing drawn over the middle of what shows of them.
    std::vector<const HudElement*> ReachableButtons() const;
};
