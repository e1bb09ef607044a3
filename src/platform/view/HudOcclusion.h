// What of the HUD its own opaque boxes hide. On a software rasterizer every
// pixel drawn costs, and a modal's dim under its opaque box is the dearest
// waste: an element wholly under a later opaque box is left out, and a
// plain square-cornered box (a dim) is drawn around such a box, not under it.
// The screen looks the same either way.
#pragma once

#include <optional>
#include <vector>

#include "platform/view/HudLayout.h"

// The corner radius of a plain box: a box that fills the window has square corners,
// or the world would show undimmed in the four corners of a modal's dim.
float PlainBoxRounding(const HudRect& box, Vec2 windowSize);

struct HudOcclusion {
    // One entry per layout element, in the layout's order.
    std::vector<bool> hidden;
    // For a plain square-cornered box: the part of it a later opaque box covers, not to be drawn.
    std::vector<std::optional<HudRect>> hole;
    bool minimapHidden = false;
    // Where the HUD is surely its own opaque colour: nothing drawn before it shows there, the world included.
    std::vector<HudRect> opaque;

    static HudOcclusion Of(const HudLayout& layout);
};
