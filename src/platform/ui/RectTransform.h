// Screen placement of a UI element, on the anchor model phone UI is laid out
// with: the anchors pick a box inside the parent's rectangle (as fractions of
// it), the pivot is the element's own reference point, and the anchored
// position and size delta place the element against that box. A canvas (a
// RectTransform with no RectTransform above it) fills the whole screen in
// canvas units, so one layout serves every window size.
//
// The anchored position is the object's local x and y, so tweens that move a
// UI object move it on screen.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

// A rectangle in canvas units, y up, origin at the canvas's bottom left.
struct UiRect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Overlaps(const UiRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const {
        const Vec3& p = transform().localPosition();
        return {p.x, p.y};
    }
    void SetAnchoredPosition(const Vec2& p) {
        Vec3 local = transform().localPosition();
        transform().SetLocalPosition({p.x, p.y, local.z});
    }
    Vec3 position() const { return transform().position(); }
    void SetPosition(const Vec3& p) { transform().SetPosition(p); }

    // Pins the element to one point of its parent ({0,0} bottom left, {1,1}
    // top right), with its pivot on that same point, `offset` away from it.
    void Place(Vec2 anchor, Vec2 offset, Vec2 size);
    // Fills the parent, less `inset` on every side.
    void Stretch(float inset = 0);

    // Where the element stands inside a parent rectangle.
    UiRect RectIn(const UiRect& parent) const;
    // Where it stands on its canvas, the canvas being `canvasSize` units large.
    UiRect CanvasRect(Vec2 canvasSize) const;
};

// The canvas scaling of the game's screens: layouts are authored for
// 1280x720 and scaled with the window, halfway between matching its width
// and its height, so neither a tall nor a wide window cuts anything off.
namespace CanvasScale {
inline constexpr Vec2 kReferenceSize{1280, 720};
// Window pixels per canvas unit.
float PixelsPerUnit(Vec2 windowPixels);
// The canvas size in canvas units for a window.
Vec2 CanvasSize(Vec2 windowPixels);
}  // namespace CanvasScale
