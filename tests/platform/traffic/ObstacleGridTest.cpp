#include <gtest/gtest.h>

#include <vector>

#include "platform/traffic/ObstacleGrid.h"

namespace {

SolidBounds Box(const Vec3& min, const Vec3& max) { return {min, max, nullptr}; }

// A 100 m square in 10 m cells: a crate, a wall across three cells, a crate in
// the far corner cell and the ground under all of it.
class ObstacleGridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        solids = {Box({55, 0, 55}, {57, 2, 57}), Box({18, 0, 5}, {42, 5, 9}), Box({95, 0, 95}, {99.9f, 2, 99.9f}),
                  Box({-10, -1, -10}, {110, 0.05f, 110})};
        grid.Build(solids, {0, -5, 0}, {100, 10, 100}, 10);
    }
    std::vector<SolidBounds> solids;
    ObstacleGrid grid;
};

TEST_F(ObstacleGridTest, ARayOrARowOfRaysFindsWhatItReallyCrosses) {
    struct Case {
        const char* name;
        ObstacleGrid::Strip strip;
        bool meets;
    };
    const Vec3 none(0);
    const Case cases[] = {
        {"a ray through the crate", {{50, 1, 56}, none, {10, 0, 0}}, true},
        {"a ray over the crate", {{50, 3, 56}, none, {10, 0, 0}}, false},
        {"a ray stopping short of it", {{50, 1, 56}, none, {4.5f, 0, 0}}, false},
        {"a ray through the wall's last cell only", {{41, 1, 0}, none, {0, 0, 8}}, true},
        // Its box holds a corner of the crate; the ray itself passes well clear.
        {"a slanting ray beside the crate", {{45, 1, 35}, none, {20, 0, 20}}, false},
        {"a row of rays whose edge grazes the crate", {{50, 1, 53}, {0, 0, 2.5f}, {10, 0, 0}}, true},
        {"a slanting row of rays across the crate", {{50, 1, 60}, {1, 0, 1}, {10, 0, -10}}, true},
        {"a ray along the ground", {{30, 0.01f, 30}, none, {5, 0, 0}}, true},
        {"a ray in the far corner cell", {{90, 1, 97}, none, {9.5f, 0, 0}}, true},
        {"a ray in open street", {{70, 1, 20}, none, {0, 0, 15}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(grid.AnyInStrip(c.strip), c.meets) << c.name;
}

TEST_F(ObstacleGridTest, ABuildForgetsWhatWasFiledBeforeAndWhatLiesOutsideTheArea) {
    const ObstacleGrid::Strip throughCrate{{50, 1, 56}, Vec3(0), {10, 0, 0}};
    ASSERT_TRUE(grid.AnyInStrip(throughCrate));
    grid.Build({solids[1]}, {0, -5, 0}, {100, 10, 100}, 10);
    EXPECT_FALSE(grid.AnyInStrip(throughCrate));
    EXPECT_TRUE(grid.AnyInStrip({{20, 1, 0}, Vec3(0), {0, 0, 8}}));

    grid.Build({solids[0]}, {0, -5, 0}, {50, 10, 50}, 10);  // the crate lies outside
    EXPECT_FALSE(grid.AnyInStrip({{40, 1, 45}, Vec3(0), {9, 0, 0}}));
}

}  // namespace
