/*
 * Checks a grid that sorts items by place and then hands out those near a point. A helper compares
 * its answers with a plain distance test over every pair of items, and a table of layouts runs
 * through that helper. The last test looks at the sorted order alone. Sort has to come first, as
 * order() and ForEachNear are both read for what it laid out.
 */
#include "platform/navigation/NeighbourGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {
// Every point within `range` of each point must be visited once, whether it lies in the same
// cell, across a cell edge, on the far side of zero or a whole wrap of the grid away.
void ExpectEveryNeighbourVisitedOnce(const std::vector<Vec2>& points, const std::vector<int>& items,
                                     float range) {
    // Sized by the points rather than the items, because an item is an index into points: with
    // every third of 300 in use there are 100 items, but their values run up to 297.
    NeighbourGrid grid(static_cast<int>(points.size()));
    grid.Sort(points, items, range);

    std::vector<int> sorted(grid.order().begin(), grid.order().end());
    std::vector<int> expectedItems = items;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expectedItems.begin(), expectedItems.end());
    EXPECT_EQ(sorted, expectedItems) << "the order holds each item once";

    for (int self : items) {
        // A multiset keeps repeats, so an item handed out twice counts 2, which a set would hide.
        std::multiset<int> visited;
        grid.ForEachNear(points[self], [&](int other) { visited.insert(other); });
        for (int other : items) {
            const bool near = glm::distance(points[self], points[other]) <= range;
            if (near) {
                EXPECT_EQ(visited.count(other), 1u) << self << " and " << other;
            } else {
                // An item out of range may still be handed out, so a caller has to check the
                // distance itself, but it may not come twice.
                EXPECT_LE(visited.count(other), 1u) << self << " and " << other;
            }
        }
    }
}
}  // namespace

TEST(NeighbourGridTest, VisitsEveryItemWithinRangeOnce) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        std::vector<int> items;
        float range;
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-150, 150);
    std::vector<Vec2> scattered;
    for (int i = 0; i < 300; ++i) scattered.push_back({across(rng), across(rng)});
    std::vector<int> all(scattered.size()), some;
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        all[i] = i;
        if (i % 3 == 0) some.push_back(i);
    }
    const Case cases[] = {
        {"either side of a cell edge", {{1.59f, 0}, {1.61f, 0}, {-0.01f, 0}, {0.01f, 0}}, {0, 1, 2, 3}, 1.6f},
        {"a whole wrap apart", {{0, 0}, {32 * 2.0f, 0}, {0, 32 * 2.0f}, {0.5f, 0.5f}}, {0, 1, 2, 3}, 2.0f},
        {"scattered wider than the grid", scattered, all, 1.6f},
        {"only the items in use", scattered, some, 4.0f},
        {"nobody", scattered, {}, 1.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectEveryNeighbourVisitedOnce(c.points, c.items, c.range);
    }
}

TEST(NeighbourGridTest, OrdersNeighboursNextToEachOther) {
    // Two knots of walkers far apart, listed alternately: sorted, each knot comes in one run.
    std::vector<Vec2> points;
    std::vector<int> items;
    for (int i = 0; i < 10; ++i) {
        // Odd walkers stand at x 0.2 to 1.8 and even ones at 20 to 21.6, so each knot is narrower
        // than the range of 2.
        points.push_back(i % 2 ? Vec2(0.2f * i, 0.5f) : Vec2(20 + 0.2f * i, 20.5f));
        items.push_back(i);
    }
    NeighbourGrid grid(10);
    grid.Sort(points, items, 2.0f);
    int changes = 0;
    for (size_t k = 1; k < grid.order().size(); ++k)
        if (grid.order()[k] % 2 != grid.order()[k - 1] % 2) ++changes;
    EXPECT_EQ(changes, 1);
}
