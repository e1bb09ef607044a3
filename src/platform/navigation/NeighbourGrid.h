// Who stands near whom, sorted once a step: every walker goes into a square
// cell as wide as the farthest anyone looks, so the walkers near a point are
// in the 3 x 3 cells round it. The grid wraps round, so a city of any size
// fits a fixed table; walkers a wrap apart only cost a distance test. Sorting
// by cell also gives the step an order in which neighbours come one after
// another, so what one walker reads the next one finds in cache.
#pragma once

#include <span>
#include <vector>

#include "platform/Math.h"

class NeighbourGrid {
  public:
    // Room for `maxItems`; sorting never allocates after this.
    explicit NeighbourGrid(int maxItems);

    // Sorts `items` (indices into `points`) into cells `cellSize` wide.
    void Sort(std::span<const Vec2> points, std::span<const int> items, float cellSize);
    // The items sorted, cell by cell.
    std::span<const int> order() const { return {order_.data(), itemCount_}; }

    // Calls `visit(item)` for every item in the cells a circle of `range` round `point`
    // touches; `range` must not exceed the cell size. The caller tests the distance.
    template <class Visit>
    void ForEachNear(const Vec2& point, Visit&& visit) const {
        const int column = CellOf(point.x), row = CellOf(point.y);
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                const int cell = Wrap(column + dx) + Wrap(row + dz) * kSide;
                for (int k = start_[cell]; k < start_[cell + 1]; ++k) visit(order_[k]);
            }
    }

  private:
    static constexpr int kSide = 32;  // cells along each side before it wraps
    static int Wrap(int index) { return index & (kSide - 1); }
    int CellOf(float coordinate) const;

    float inverseCellSize_ = 1;
    size_t itemCount_ = 0;
    std::vector<int> start_;   // where each cell's items begin in order_, and one past the last
    std::vector<int> order_;   // items, cell by cell
    std::vector<int> cellOf_;  // each sorted item's cell, by its position in the input
};
