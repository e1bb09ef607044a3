#include "platform/navigation/NeighbourGrid.h"

#include <algorithm>
#include <cmath>

NeighbourGrid::NeighbourGrid(int maxItems)
    : start_(kSide * kSide + 1, 0), order_(std::max(maxItems, 0)), cellOf_(std::max(maxItems, 0)) {}

int NeighbourGrid::CellOf(float coordinate) const {
    return static_cast<int>(std::floor(coordinate * inverseCellSize_));
}

void NeighbourGrid::Sort(std::span<const Vec2> points, std::span<const int> items, float cellSize) {
    inverseCellSize_ = 1.0f / std::max(cellSize, 0.01f);
    itemCount_ = std::min(items.size(), order_.size());
    std::fill(start_.begin(), start_.end(), 0);
    // Counting sort: count each cell, turn the counts into where each cell ends, then fill
    // every cell from its end, which leaves start_[cell] at the cell's first item.
    for (size_t i = 0; i < itemCount_; ++i) {
        const Vec2& p = points[items[i]];
        cellOf_[i] = Wrap(CellOf(p.x)) + Wrap(CellOf(p.y)) * kSide;
        ++start_[cellOf_[i] + 1];
    }
    for (size_t cell = 1; cell < start_.size(); ++cell) start_[cell] += start_[cell - 1];
    for (size_t i = itemCount_; i-- > 0;) order_[--start_[cellOf_[i] + 1]] = items[i];
    // Each cell's end was counted down to its start, which is the next cell's slot.
    std::rotate(start_.begin(), start_.begin() + 1, start_.end());
    start_.back() = static_cast<int>(itemCount_);
}
