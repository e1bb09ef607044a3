/*
 * Decides for each frame whether the tail of the draw list can come from a kept picture, and works
 * out which screen cells that picture covers. Next compares the frame's end identifiers with the
 * last frame's and with the one held, so it must be called once per frame, in order.
 */
#include "platform/view/HudStillLayer.h"

#include <algorithm>
#include <cmath>

// Scans from the front, so the longest matching tail wins; a longer tail that has just repeated
// replaces a shorter one already held.
HudStillLayer::Plan HudStillLayer::Next(const std::vector<uint64_t>& ends, size_t latest) {
    const size_t usable = std::min(latest, ends.size());
    Plan plan;
    for (size_t from = 0; from < usable && plan.step == Step::Direct; ++from) {
        if (kept_ && ends[from] == held_)
            plan = {Step::Reuse, from};
        else if (std::find(last_.begin(), last_.end(), ends[from]) != last_.end())
            plan = {Step::Keep, from};
    }
    if (plan.step == Step::Keep) {
        kept_ = true;
        held_ = ends[plan.from];
    }
    last_ = ends;
    return plan;
}

std::vector<HudRect> CoveredCells(const std::vector<HudRect>& boxes, int width, int height, int cell) {
    if (width <= 0 || height <= 0 || cell <= 0) return {};
    // Rounds up so a partial last cell counts: 130 pixels in cells of 64 make 3 columns.
    const int columns = (width + cell - 1) / cell, rows = (height + cell - 1) / cell;
    std::vector<bool> covered(static_cast<size_t>(columns) * rows, false);
    auto index = [&](float at, int count) {
        return std::clamp(static_cast<int>(std::floor(at / static_cast<float>(cell))), 0, count - 1);
    };
    for (const HudRect& box : boxes) {
        // Written as a negation so that a NaN size is dropped too.
        if (!(box.w > 0 && box.h > 0) || box.right() <= 0 || box.bottom() <= 0 || box.x >= static_cast<float>(width) ||
            box.y >= static_cast<float>(height))
            continue;
        const int left = index(box.x, columns), right = index(box.right(), columns);
        const int top = index(box.y, rows), bottom = index(box.bottom(), rows);
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column) covered[static_cast<size_t>(row) * columns + column] = true;
    }
    std::vector<HudRect> runs;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns;) {
            if (!covered[static_cast<size_t>(row) * columns + column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && covered[static_cast<size_t>(row) * columns + column]) ++column;
            const float x = static_cast<float>(first * cell), y = static_cast<float>(row * cell);
            // Cuts the run at the screen's edge: with 130 pixels, the third column starts at 128
            // and is 2 wide.
            runs.push_back({x, y, std::min(static_cast<float>(column * cell), static_cast<float>(width)) - x,
                            std::min(y + static_cast<float>(cell), static_cast<float>(height)) - y});
        }
    return runs;
}
