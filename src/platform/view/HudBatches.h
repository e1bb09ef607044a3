// Which of the HUD's triangles go to the GPU together. Each draw and each
// change of program or blending costs a software rasterizer far more than a
// few thousand pixels do, and the HUD is made of small shapes of alternating
// kinds (a button's backing, its icon, its label). Runs of one kind are drawn
// apart only where they are large enough for the cheaper way to pay for its
// own draw; a small run joins its neighbours and is drawn their dearer way,
// which puts the very same pixels on the screen.
#pragma once

#include <cstddef>
#include <vector>

// From the cheapest to the dearest; each way draws any earlier one's triangles exactly.
enum class HudFill {
    Opaque,    // plain colour at full alpha: no blending
    Plain,     // plain colour, blended: no texture read
    Textured,  // glyphs: the font's coverage read and blended
};

struct HudTriangle {
    HudFill fill = HudFill::Textured;
    float area = 0;  // in pixels
};

struct HudBatch {
    HudFill fill = HudFill::Textured;
    size_t first = 0, count = 0;  // in triangles
};

// The triangles in their own order, each in exactly one batch; a run drawn a
// dearer way than its own stays under `pixelsWorthADraw`.
std::vector<HudBatch> PlanHudBatches(const std::vector<HudTriangle>& triangles, float pixelsWorthADraw);
