#include "platform/view/HudStillLayer.h"

#include <algorithm>
#include <cmath>

HudStillLayer::Step HudStillLayer::Next(uint64_t shapes) {
    const bool again = seen_ && shapes == last_;
    seen_ = true;
    last_ = shapes;
    if (kept_ && shapes == held_) return Step::Reuse;
    if (!again) return Step::Direct;
    kept_ = true;
    held_ = shapes;
    return Step::Keep;
}

std::vector<HudRect> CoveredCells(const std::vector<HudRect>& boxes, int width, int height, int cell) {
    if (width <= 0 || height <= 0 || cell <= 0) return {};
    const int columns = (width + cell - 1) / cell, rows = (height + cell - 1) / cell;
    std::vector<bool> covered(static_cast<size_t>(columns) * rows, false);
    auto index = [&](float at, int count) {
        return std::clamp(static_cast<int>(std::floor(at / static_cast<float>(cell))), 0, count - 1);
    };
    for (const HudRect& box : boxes) {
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
            runs.push_back({x, y, std::min(static_cast<float>(column * cell), static_cast<float>(width)) - x,
                            std::min(y + static_cast<float>(cell), static_cast<float>(height)) - y});
        }
    return runs;
}
