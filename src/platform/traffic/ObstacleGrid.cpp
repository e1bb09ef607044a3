#include "platform/traffic/ObstacleGrid.h"

#include <algorithm>
#include <cmath>

namespace {
// A wider grid gets wider cells: a city of any size costs the same to file.
constexpr int kMostCells = 1 << 16;
// A box over more cells than this (the ground under the city) is kept aside rather than filed in each.
constexpr int kMostCellsPerBox = 16;

// Room for twice what is needed when a list must grow: the area follows the cars, and a list
// regrown to the exact size at each small widening would allocate step after step.
template <class T>
void Fit(std::vector<T>& list, size_t size) {
    if (list.capacity() < size) list.reserve(size * 2);
    list.resize(size);
}

template <class Bounds>
bool Overlap(const Bounds& box, const Vec3& min, const Vec3& max) {
    return box.min.x <= max.x && box.max.x >= min.x && box.min.y <= max.y && box.max.y >= min.y &&
           box.min.z <= max.z && box.max.z >= min.z;
}
}  // namespace

ObstacleGrid::CellRange ObstacleGrid::CellsOf(const Vec3& min, const Vec3& max) const {
    auto column = [&](float x) { return std::clamp(static_cast<int>(std::floor((x - origin_.x) / cellSize_)), 0, columns_ - 1); };
    auto row = [&](float z) { return std::clamp(static_cast<int>(std::floor((z - origin_.z) / cellSize_)), 0, rows_ - 1); };
    return {column(min.x), row(min.z), column(max.x), row(max.z)};
}

void ObstacleGrid::Build(const std::vector<SolidBounds>& obstacles, const Vec3& min, const Vec3& max,
                         float cellSize) {
    boxes_.clear();
    for (const SolidBounds& box : obstacles)
        if (Overlap(box, min, max)) boxes_.push_back({box.min, box.max});
    large_.clear();
    if (boxes_.empty()) return;  // nothing to file, and nothing questions will look at
    origin_ = min;
    const float width = std::max(max.x - min.x, 0.0f), depth = std::max(max.z - min.z, 0.0f);
    cellSize_ = std::max(cellSize, std::sqrt(width * depth / kMostCells));
    cellSize_ = std::max(cellSize_, 1e-3f);
    columns_ = std::max(1, static_cast<int>(std::ceil(width / cellSize_)));
    rows_ = std::max(1, static_cast<int>(std::ceil(depth / cellSize_)));
    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);

    // Counted, then filed: each cell's boxes lie together in one list.
    Fit(cellStart_, cells + 1);
    std::fill(cellStart_.begin(), cellStart_.end(), 0);
    for (uint32_t i = 0; i < boxes_.size(); ++i) {
        const CellRange r = CellsOf(boxes_[i].min, boxes_[i].max);
        if ((r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1) > kMostCellsPerBox) {
            large_.push_back(boxes_[i]);
            continue;
        }
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) ++cellStart_[static_cast<size_t>(z) * columns_ + x + 1];
    }
    for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    Fit(cellBoxes_, cellStart_[cells]);
    Fit(fill_, cells);
    std::copy(cellStart_.begin(), cellStart_.end() - 1, fill_.begin());
    for (uint32_t i = 0; i < boxes_.size(); ++i) {
        const CellRange r = CellsOf(boxes_[i].min, boxes_[i].max);
        if ((r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1) > kMostCellsPerBox) continue;
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) cellBoxes_[fill_[static_cast<size_t>(z) * columns_ + x]++] = i;
    }
}

// Seen from above the strip is a parallelogram and the box a rectangle: apart when some axis
// keeps their shadows apart, and only the box's two edges and the strip's two can.
bool ObstacleGrid::Reaches(const Box& box, const Strip& strip, const Vec3& min, const Vec3& max) {
    if (!Overlap(box, min, max)) return false;
    const glm::vec2 across(strip.across.x, strip.across.z), along(strip.along.x, strip.along.z);
    const glm::vec2 centre = glm::vec2(strip.corner.x, strip.corner.z) + (across + along) * 0.5f;
    const glm::vec2 boxCentre = (glm::vec2(box.min.x, box.min.z) + glm::vec2(box.max.x, box.max.z)) * 0.5f;
    const glm::vec2 boxHalf = (glm::vec2(box.max.x, box.max.z) - glm::vec2(box.min.x, box.min.z)) * 0.5f;
    for (const glm::vec2& edge : {across, along}) {
        const glm::vec2 axis(-edge.y, edge.x);
        const float stripRadius = (std::abs(glm::dot(axis, across)) + std::abs(glm::dot(axis, along))) * 0.5f;
        const float boxRadius = boxHalf.x * std::abs(axis.x) + boxHalf.y * std::abs(axis.y);
        if (std::abs(glm::dot(axis, centre - boxCentre)) > stripRadius + boxRadius) return false;
    }
    return true;
}

bool ObstacleGrid::AnyInStrip(const Strip& strip) const {
    if (boxes_.empty()) return false;
    const Vec3 corners[] = {strip.corner, strip.corner + strip.across, strip.corner + strip.along,
                            strip.corner + strip.across + strip.along};
    Vec3 min = corners[0], max = corners[0];
    for (const Vec3& c : corners) {
        min = glm::min(min, c);
        max = glm::max(max, c);
    }
    for (const Box& box : large_)
        if (Reaches(box, strip, min, max)) return true;
    const CellRange r = CellsOf(min, max);
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) {
            const size_t cell = static_cast<size_t>(z) * columns_ + x;
            for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k)
                if (Reaches(boxes_[cellBoxes_[k]], strip, min, max)) return true;
        }
    return false;
}
