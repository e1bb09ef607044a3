// The open sky is drawn last, cell by cell of a grid over the screen, where
// nothing nearer was drawn. Each of a cell's pixels is still tested against
// the depth the city left there, so only the cells that may show some sky are
// drawn: not those wholly under the horizon (the ground's, but for the row
// just under it) nor those wholly inside the outline of a solid box whose
// walls the frame draws. Down a street, the blocks on either side hide most
// of it.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <span>
#include <vector>

#include "platform/Math.h"

struct SkyGrid {
    static constexpr uint32_t kColumns = 32, kRows = 24;
};

struct SolidBox {
    Vec3 low, high;
};

// The cells that may show sky, each as row * kColumns + column, rows counted up
// from the foot of the screen; `horizonHeight` as WorldFrame's.
std::vector<uint32_t> SkyCells(const glm::mat4& viewProjection, float horizonHeight, std::span<const SolidBox> solids);
