/*
 * Checks which cells of a screen grid SkyCells lists as still needing sky, given a horizon height
 * and solid boxes in front. The first test compares its answer with rays cast by RayMeets through
 * the corners of each cell, the second counts cells for single boxes and horizons. Screen
 * positions run from -1 to 1, with y upwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>

#include "platform/view/SkyCells.h"
#include "platform/view/ViewCamera.h"

namespace {
constexpr float kAspect = 16.0f / 9.0f;
// Down a street from a rider's height: the horizon runs through the middle of the view.
const ViewPose kStreet{{0, 2, -10}, {0, 2, 10}};

struct Cell {
    uint32_t row, column;
    // Bit 0 of k picks the right side and bit 1 the upper one, so k from 0 to 3 visits the four
    // corners. A positive grow pushes each corner outwards.
    Vec2 Corner(int k, float grow) const {
        const float x = static_cast<float>(column + (k & 1)) / SkyGrid::kColumns * 2 - 1;
        const float y = static_cast<float>(row + (k >> 1)) / SkyGrid::kRows * 2 - 1;
        return {x + (k & 1 ? grow : -grow), y + (k >> 1 ? grow : -grow)};
    }
};

// Whether the eye's ray through a point of the screen passes through the box.
bool RayMeets(const glm::mat4& viewProjection, Vec2 screen, const SolidBox& box) {
    const glm::mat4 inverse = glm::inverse(viewProjection);
    const glm::vec4 near = inverse * glm::vec4(screen, -1, 1), far = inverse * glm::vec4(screen, 1, 1);
    // The step spans the whole way from the near to the far plane, so 0 to 1 below covers just
    // what the view can see.
    const Vec3 from = Vec3(near) / near.w, step = Vec3(far) / far.w - from;
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        // Running parallel to these two faces, the ray meets the box only if it starts between
        // them; dividing by so small a step would be no use.
        if (std::abs(step[axis]) < 1e-9f) {
            if (from[axis] < box.low[axis] || from[axis] > box.high[axis]) return false;
            continue;
        }
        float a = (box.low[axis] - from[axis]) / step[axis], b = (box.high[axis] - from[axis]) / step[axis];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    return enter <= leave;
}

bool Listed(const std::vector<uint32_t>& cells, uint32_t row, uint32_t column) {
    return std::find(cells.begin(), cells.end(), row * SkyGrid::kColumns + column) != cells.end();
}
}  // namespace

TEST(SkyCellsTest, ACellIsLeftOutOnlyWhereASolidBoxCoversAllOfIt) {
    const glm::mat4 vp = ViewCamera::ViewProjection(kStreet, kAspect);
    // A tall block along the right of the street, and a low one far down it.
    const SolidBox wall{{3, 0, 0}, {30, 40, 60}}, low{{-20, 0, 80}, {20, 1, 90}};
    // The low box tops out at 1 m, below the eye at 2 m, so it stays under the horizon and only
    // the wall can cover the rows tested below.
    const SolidBox both[] = {wall, low};
    const std::vector<uint32_t> cells = SkyCells(vp, 0, both);
    int leftOut = 0;
    for (uint32_t row = SkyGrid::kRows / 2; row < SkyGrid::kRows; ++row)
        for (uint32_t column = 0; column < SkyGrid::kColumns; ++column) {
            const Cell cell{row, column};
            // The wall's outline is convex, so four covered corners mean a covered cell. The grown
            // cell leaves a margin of 0.03 in which either answer is accepted.
            bool allMeet = true, grownMeets = true;
            for (int k = 0; k < 4; ++k) {
                allMeet = allMeet && RayMeets(vp, cell.Corner(k, 0), wall);
                grownMeets = grownMeets && RayMeets(vp, cell.Corner(k, 0.03f), wall);
            }
            if (!Listed(cells, row, column)) {
                ++leftOut;
                EXPECT_TRUE(allMeet) << "row " << row << " column " << column << " shows sky past the wall";
            } else {
                EXPECT_FALSE(grownMeets) << "row " << row << " column " << column << " lies well inside the wall";
            }
        }
    EXPECT_GT(leftOut, static_cast<int>(SkyGrid::kColumns * SkyGrid::kRows / 8)) << "the wall hides much of the sky";
}

TEST(SkyCellsTest, TheGroundsRowsAndWhatCannotBeOutlinedKeepTheirSky) {
    const glm::mat4 vp = ViewCamera::ViewProjection(kStreet, kAspect);
    const uint32_t all = SkyGrid::kColumns * SkyGrid::kRows;
    struct Case {
        const char* what;
        float horizon;
        SolidBox box;
        size_t cells;
    };
    // The box from 0,0,-30 to itself has no size and lies behind the eye at z -10, so it hides
    // nothing and only the horizon decides.
    const Case cases[] = {
        {"the horizon at the foot, nothing in the way", -1, {{0, 0, -30}, {0, 0, -30}}, all},
        {"the horizon in the middle: the upper half and one row", 0, {{0, 0, -30}, {0, 0, -30}},
         all / 2 + SkyGrid::kColumns},
        {"a box reaching behind the eye", -1, {{3, 0, -20}, {30, 40, 60}}, all},
        {"a box past the far end of the view", -1, {{-5000, 0, 3000}, {5000, 5000, 5000}}, all},
        {"the horizon over the top of the view", 1.2f, {{0, 0, -30}, {0, 0, -30}}, 0},
    };
    for (const Case& c : cases) {
        const SolidBox boxes[] = {c.box};
        EXPECT_EQ(SkyCells(vp, c.horizon, boxes).size(), c.cells) << c.what;
    }
}
