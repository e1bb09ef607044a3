// Builders for the menu screens' elements, each given its place on a canvas
// authored for 1280x720 (see RectTransform): anchor and pivot on one point of
// the parent, an offset from it and a size, in canvas units. Buttons carry a
// "Label" text below them, which is what the player reads on them.
#pragma once

#include <functional>
#include <string>

#include "content/UiFactory.h"
#include "platform/Math.h"

class Button;
class GameObject;
class Image;
class Text;

namespace MenuWidgets {
// Room the menu keeps free for its two banners, centred at the top and at
// the bottom of the screen: no control of the menu may lie under them.
inline constexpr Vec2 kTopBannerRoom{520, 84};
inline constexpr Vec2 kBottomBannerRoom{340, 56};

// Opaque: the window blends in linear light, where even a few per cent of a
// white text behind a box read clearly through it.
inline constexpr Color kPanelColor{0.10f, 0.12f, 0.18f, 1};
// Behind a full-screen choice, so the showroom left standing does not show through.
inline constexpr Color kScreenColor{0.13f, 0.17f, 0.23f, 1};
inline constexpr Color kDimColor{0, 0, 0, 0.6f};
inline constexpr Color kPrimary{0.96f, 0.55f, 0.13f, 1};
inline constexpr Color kSecondary{0.22f, 0.45f, 0.78f, 1};
inline constexpr Color kQuiet{0.30f, 0.33f, 0.40f, 1};
inline constexpr Color kGood{0.25f, 0.70f, 0.35f, 1};
inline constexpr Color kMark{1.0f, 0.85f, 0.20f, 1};
inline constexpr Color kTextColor{1, 1, 1, 1};

using UiFactory::Panel;
using UiFactory::Place;

// An empty placed group.
GameObject& Group(GameObject& parent, const std::string& name, bool active, Vec2 anchor, Vec2 offset, Vec2 size);
// A dialog: a dimmed backing over the whole screen (it takes every tap
// meant for what lies below) and, in its middle, a "Box" of `size`, which is returned.
GameObject& Dialog(GameObject& parent, const std::string& name, bool active, Vec2 size);
Image& Picture(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size, Color color,
               const std::string& sprite = "");
Text& Label(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 offset,
            Vec2 size, int fontSize = 24);
Button& LabelButton(GameObject& parent, const std::string& name, const std::string& label, std::function<void()> onClick,
                    Vec2 anchor, Vec2 offset, Vec2 size, Color color = kSecondary);
// The label text of a button made by LabelButton.
Text& LabelOf(Button& button);
}  // namespace MenuWidgets
