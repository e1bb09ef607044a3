#include "platform/view/HudOcclusion.h"

#include <algorithm>

namespace {
// How far past its rectangle an element may draw: a text's shadow, a ring's
// edge, the smoothing of an edge; a button's key cap stands up over its top.
constexpr float kReach = 4;
constexpr float kKeyCapReach = 14;
constexpr float kMarkerNameReach = 60;  // a minimap marker's name beside it, at the rim
// Boxes smaller than this are not worth the bookkeeping, as hiders or as holes.
constexpr float kLeastArea = 64 * 64;

float Area(const HudRect& r) { return r.w * r.h; }

HudRect Grown(const HudRect& r, float by, float moreAtTop = 0) {
    return {r.x - by, r.y - by - moreAtTop, r.w + 2 * by, r.h + 2 * by + moreAtTop};
}

bool IsPlainBox(const HudElement& e) {
    return e.kind == HudElement::Kind::Image && e.sprite.empty() && e.fill >= 1 && e.rect.Inside(e.clip);
}

// The part of an element that is surely its own opaque colour: inside its
// rounded corners and clear of its smoothed edge. Empty for anything else.
HudRect OpaqueCore(const HudElement& e, Vec2 window) {
    if (!IsPlainBox(e) || e.color.a < 1) return {};
    const float rounding = PlainBoxRounding(e.rect, window);
    const float inset = rounding > 0 ? 0.3f * rounding + 1 : 0;  // square corners have no smoothed edge
    const HudRect core{e.rect.x + inset, e.rect.y + inset, e.rect.w - 2 * inset, e.rect.h - 2 * inset};
    return core.w > 0 && core.h > 0 && Area(core) >= kLeastArea ? core : HudRect{};
}

HudRect Reach(const HudElement& e) {
    const bool keyCap = e.kind == HudElement::Kind::Button && !e.hotkey.empty();
    return Grown(e.rect, kReach, keyCap ? kKeyCapReach : 0);
}
}  // namespace

float PlainBoxRounding(const HudRect& box, Vec2 windowSize) {
    const bool fillsWindow = box.x <= 0 && box.y <= 0 && box.right() >= windowSize.x && box.bottom() >= windowSize.y;
    return fillsWindow ? 0 : std::min({box.w, box.h, 100.0f}) * 0.12f;
}

HudOcclusion HudOcclusion::Of(const HudLayout& layout) {
    const size_t count = layout.elements.size();
    HudOcclusion result;
    result.hidden.assign(count, false);
    result.hole.assign(count, std::nullopt);
    std::vector<HudRect> cores(count);
    for (size_t i = 0; i < count; ++i) {
        cores[i] = OpaqueCore(layout.elements[i], layout.windowSize);
        if (Area(cores[i]) > 0) result.opaque.push_back(cores[i]);
    }

    // What an element draws off the window does not show, so it does not count.
    const HudRect window{0, 0, layout.windowSize.x, layout.windowSize.y};
    auto hiddenByAny = [&](const HudRect& drawn, size_t from) {
        const HudRect reach = drawn.Intersect(window);
        for (size_t j = from; j < count; ++j)
            if (Area(cores[j]) > 0 && reach.Inside(cores[j])) return true;
        return false;
    };
    for (size_t i = 0; i < count; ++i) {
        const HudElement& e = layout.elements[i];
        result.hidden[i] = hiddenByAny(Reach(e), i + 1);
        if (result.hidden[i] || !IsPlainBox(e) || PlainBoxRounding(e.rect, layout.windowSize) > 0) continue;
        HudRect best;
        for (size_t j = i + 1; j < count; ++j) {
            const HudRect covered = cores[j].Intersect(e.rect);
            if (Area(covered) > Area(best)) best = covered;
        }
        if (Area(best) >= kLeastArea) result.hole[i] = best;
    }
    if (layout.minimapShown) {
        const HudRect& map = layout.minimap;
        const float side = std::min(map.w, map.h);
        const HudRect disc{map.x + (map.w - side) / 2, map.y + (map.h - side) / 2, side, side};
        result.minimapHidden = hiddenByAny(Grown(disc, kMarkerNameReach), 0);
    }
    return result;
}
