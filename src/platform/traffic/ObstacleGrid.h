// What the traffic's rays could meet, filed by square cells on the ground, so
// each car looks over the few cells its rays cross instead of asking the
// physics world about the whole city: the cost of a car's look stays the same
// however large the city grows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/physics/SolidBounds.h"

class ObstacleGrid {
  public:
    // Files the boxes of `obstacles` that lie inside the area from `min` to
    // `max`, in cells of about `cellSize` metres. Later questions must stay inside
    // the area. Allocates nothing once its lists have grown.
    void Build(const std::vector<SolidBounds>& obstacles, const Vec3& min, const Vec3& max, float cellSize);
    // What a row of parallel rays sweeps: corner + a * across + b * along, for a and b in 0 .. 1;
    // with no width, what one ray does.
    struct Strip {
        Vec3 corner, across, along;
    };
    // Whether a filed box reaches into the strip, seen from above, within the strip's heights.
    bool AnyInStrip(const Strip& strip) const;

  private:
    struct CellRange {
        int x0, z0, x1, z1;
    };
    struct Box {
        Vec3 min, max;
    };
    CellRange CellsOf(const Vec3& min, const Vec3& max) const;
    static bool Reaches(const Box& box, const Strip& strip, const Vec3& min, const Vec3& max);

    std::vector<Box> boxes_;
    std::vector<uint32_t> cellStart_;  // boxes of cell c: cellBoxes_[cellStart_[c] .. cellStart_[c + 1])
    // A cell lists where its boxes are in boxes_, not copies of them: a building lies in several
    // cells, and copied into each the grid took four times the memory. In a big city the step's
    // memory outgrows the cache, and a grid that small is read from the cache by car after car.
    std::vector<uint32_t> cellBoxes_;
    std::vector<uint32_t> fill_;
    std::vector<Box> large_;  // boxes over too many cells to file: looked at by every question
    Vec3 origin_{0, 0, 0};
    float cellSize_ = 1;
    int columns_ = 0, rows_ = 0;
};
