// The HUD's pictures, drawn in code: each sprite name the game's images use
// is a few filled shapes in a unit box (0..1 across and down, y down), which
// the window scales into the image's rectangle and tints with its colour.
// A sprite with no shapes here is drawn as a plain rectangle of its colour.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"

struct IconShape {
    enum class Kind { Circle, Ring, Polygon, Rect, Line };
    Kind kind = Kind::Circle;
    Color color = Colors::White;
    std::vector<Vec2> points;  // circles and rings: the centre; rects and lines: two corners or ends
    float radius = 0;          // circles and rings; the thickness of rings and lines
    float thickness = 0;
};

namespace IconShapes {
// Empty for a name that has no picture.
const std::vector<IconShape>& For(std::string_view sprite);
bool Has(std::string_view sprite);
}  // namespace IconShapes
