/*
 * Resolves anchored layouts into canvas rectangles by working down from the root, and derives the
 * canvas size from the window.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

void RectTransform::Place(Vec2 anchor, Vec2 offset, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    SetAnchoredPosition(offset);
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // The size delta adds to the anchor box, so an inset of 10 takes 20 off each dimension.
    sizeDelta = {-2 * inset, -2 * inset};
    SetAnchoredPosition({0, 0});
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
    const Vec2 boxMin = parent.min + anchorMin * parent.size();
    const Vec2 boxMax = parent.min + anchorMax * parent.size();
    const Vec2 size = (boxMax - boxMin) + sizeDelta;
    // The pivot sits at its own fraction of the anchor box, then shifts: across a 1280-wide parent
    // stretched with inset 10, it lands at 640, the width is 1260 and the edges are 10 and 1270.
    const Vec2 pivotAt = boxMin + pivot * (boxMax - boxMin) + anchoredPosition();
    const Vec2 min = pivotAt - pivot * size;
    return {min, min + size};
}

UiRect RectTransform::CanvasRect(Vec2 canvasSize) const {
    const GameObject* parent = gameObject().parent();
    const RectTransform* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!parentRect) return {{0, 0}, canvasSize};
    return RectIn(parentRect->CanvasRect(canvasSize));
}

namespace CanvasScale {

float PixelsPerUnit(Vec2 windowPixels) {
    if (windowPixels.x <= 0 || windowPixels.y <= 0) return 1;
    const float logWidth = std::log2(windowPixels.x / kReferenceSize.x);
    const float logHeight = std::log2(windowPixels.y / kReferenceSize.y);
    // Averaging logarithms gives the geometric mean: a 2560x720 window has ratios 2 and 1, so the
    // scale is about 1.41.
    return std::exp2((logWidth + logHeight) * 0.5f);
}

Vec2 CanvasSize(Vec2 windowPixels) { return windowPixels / PixelsPerUnit(windowPixels); }

}  // namespace CanvasScale
