// Small builders for HUD elements, so the scene builders read as a list of
// panels and buttons with their names, labels and places. Canvas units are
// those of a 1280x720 screen, y up; see RectTransform and CanvasScale.
//
//   Button& pause = UiFactory::MakeButton(hud, "Pause", onPause);
//   UiFactory::Place(pause, UiAnchor::TopRight, {-20, -20}, {72, 72});
//   UiFactory::Icon(pause, "pause");
#pragma once

#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"

class Button;
class Image;
class InputField;
class ScrollRect;
class Text;

namespace UiAnchor {
inline constexpr Vec2 TopLeft{0, 1}, Top{0.5f, 1}, TopRight{1, 1};
inline constexpr Vec2 Left{0, 0.5f}, Center{0.5f, 0.5f}, Right{1, 0.5f};
inline constexpr Vec2 BottomLeft{0, 0}, Bottom{0.5f, 0}, BottomRight{1, 0};
}  // namespace UiAnchor

namespace UiColors {
inline constexpr Color Button{0.13f, 0.55f, 0.85f, 0.95f};
inline constexpr Color Accept{0.2f, 0.7f, 0.3f, 0.95f};
inline constexpr Color Decline{0.85f, 0.25f, 0.2f, 0.95f};
inline constexpr Color Gold{1.0f, 0.72f, 0.1f, 0.95f};
// Opaque: the window blends in linear light, where a few per cent of the text of a panel
// behind shows plainly through (two modals can stand one over the other).
inline constexpr Color Box{0.1f, 0.11f, 0.16f, 1};
inline constexpr Color Strip{0.05f, 0.06f, 0.09f, 0.6f};
inline constexpr Color Dim{0, 0, 0, 0.55f};
}  // namespace UiColors

namespace UiFactory {
// A group filling its parent: a screen, or a part of a placed box.
GameObject& Panel(GameObject& parent, const std::string& name, bool active);
// A button with a face of the usual colour; give it a place and a Label or an Icon.
Button& MakeButton(GameObject& parent, const std::string& name, std::function<void()> onClick);
// A text filling its parent, centred.
Text& MakeText(GameObject& parent, const std::string& name, const std::string& text = "");
// A picture filling its parent.
Image& MakeImage(GameObject& parent, const std::string& name);

// Puts the element's pivot on `anchor` of its parent, `offset` away from it, `size` large.
GameObject& Place(GameObject& element, Vec2 anchor, Vec2 offset, Vec2 size);
template <class T>
T& Place(T& component, Vec2 anchor, Vec2 offset, Vec2 size) {
    Place(component.gameObject(), anchor, offset, size);
    return component;
}

// What the button says: its "Label" text, made on first use.
Text& Label(Button& button, const std::string& text, int fontSize = 26);
// A picture button: the sprite drawn on the button instead of a plain face.
Button& Icon(Button& button, const std::string& sprite, Color tint = Colors::White);
// The colour of the button's face.
Button& Face(Button& button, Color color);

// A panel that takes the whole screen while it shows: a dim backing over
// the game, which takes the taps, and a "Box" of `size` in the middle. What
// the panel holds goes on the panel, placed from its centre.
GameObject& MakeModal(GameObject& parent, const std::string& name, Vec2 size, bool active = false);
// A strip of colour behind a HUD readout, filling the element.
Image& Backing(GameObject& element, Color color = UiColors::Strip);

// A text field on its own backing picture; the HUD draws what it holds.
InputField& MakeInputField(GameObject& parent, const std::string& name);
// A scroll view "name" with a clipping "Viewport" holding "Content"; the
// content is `contentSize` large and starts at the view's left (or top).
ScrollRect& MakeScrollView(GameObject& parent, const std::string& name, float contentWidth, float contentHeight);
}  // namespace UiFactory
