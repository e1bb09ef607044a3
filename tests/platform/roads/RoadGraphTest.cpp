/*
 * Checks the road graph that routes are planned on: building it, finding the nearest road point,
 * and finding shortest ways between nodes or free points. Most tests use a regular street grid
 * whose distances can be added up by hand, while small hand-made graphs cover one-way lanes and
 * separate islands. Random graphs are then compared with a slow search written here, which shares
 * no search code with the graph. A found path is judged by its length and also by its drawn
 * points, since the two could drift apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

#include "GameTest.h"
#include "platform/roads/RoadGraph.h"
#include "platform/roads/StreetGrid.h"

namespace {
constexpr float kBlock = 40;

float PolylineLength(const std::vector<Vec3>& points) {
    float total = 0;
    // Starts at the second point, so an empty list or a single point gives 0.
    for (size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
    return total;
}

// Plain Dijkstra over every node, the slow way, as the yardstick for A*.
std::vector<float> Distances(const RoadGraph& graph, int from) {
    // Infinity marks a node not reached yet, and whatever still holds it at the end has no way
    // from the start.
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> dist(graph.nodeCount(), inf);
    std::vector<bool> done(graph.nodeCount(), false);
    dist[from] = 0;
    for (;;) {
        // Stays -1 when every reachable node is done, which ends the search. Scanning all nodes
        // for the nearest one replaces a queue and keeps the yardstick simple.
        int best = -1;
        for (size_t i = 0; i < dist.size(); ++i)
            if (!done[i] && dist[i] < inf && (best < 0 || dist[i] < dist[best])) best = static_cast<int>(i);
        if (best < 0) return dist;
        done[best] = true;
        for (int lane : graph.node(best).outgoing) {
            const RoadLane& l = graph.lane(lane);
            // A node already done can be offered a distance again, but lane lengths are not
            // negative, so it never gets a smaller one.
            dist[l.to] = std::min(dist[l.to], dist[best] + l.length);
        }
    }
}
}  // namespace

class RoadGraphTest : public GameTest {
  protected:
    StreetGrid grid;  // 3 x 3 blocks of 40 m: junctions 0..120 on x and z
    // Must stay declared after grid: members are initialised in the order of declaration, and this
    // one calls grid.Build().
    RoadGraph city = grid.Build();
};

TEST_F(RoadGraphTest, StreetGridHasJunctionsAndTwoWayStreets) {
    // Three blocks in a row need four junctions, so 4 x 4 make 16. Four lines of three segments in
    // each direction make the 24 streets.
    EXPECT_EQ(city.nodeCount(), 16u);
    EXPECT_EQ(city.laneCount(), 48u);  // 24 street segments, both ways
    for (size_t i = 0; i < city.laneCount(); ++i) {
        int lane = static_cast<int>(i);
        EXPECT_FLOAT_EQ(city.lane(lane).length, kBlock);
        int reverse = city.ReverseLane(lane);
        ASSERT_GE(reverse, 0);
        EXPECT_EQ(city.lane(reverse).from, city.lane(lane).to);
    }
    EXPECT_EQ(city.node(grid.NodeAt(2, 1)).position, Vec3(80, 0, 40));
}

// Whoever keeps something worked out from the roads (the traffic's spawn lanes)
// knows them changed by the version: any node or lane added, or the graph
// cleared, gives a new one; a copy keeps it, a lane turned away does not change it.
TEST_F(RoadGraphTest, EveryChangeGivesANewVersionAndACopyKeepsIt) {
    RoadGraph roads = city;
    EXPECT_EQ(roads.version(), city.version());
    EXPECT_NE(grid.Build().version(), city.version()) << "the same streets built again";
    // The order matters. The lane and the street both lead to the node added first, and clearing
    // comes last because it removes the nodes they need. Each change works on the copy, so the
    // fixture's city stays as it was.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a node", [&] { roads.AddNode({200, 0, 0}); }},
        {"a lane", [&] { roads.AddLane(0, static_cast<int>(roads.nodeCount()) - 1); }},
        {"a street", [&] { roads.AddStreet(1, static_cast<int>(roads.nodeCount()) - 1); }},
        {"clearing", [&] { roads.Clear(); }},
    };
    for (const auto& [name, change] : changes) {
        const uint64_t before = roads.version();
        change();
        EXPECT_NE(roads.version(), before) << name;
    }
    // The graph is empty by now, so nodes 0 and 1 are gone and the lane between them is refused
    // with -1.
    const uint64_t cleared = roads.version();
    EXPECT_EQ(roads.AddLane(0, 1), -1);
    EXPECT_EQ(roads.version(), cleared) << "a lane turned away";
}

TEST_F(RoadGraphTest, BadGridBuildsNothingAndSaysSo) {
    StreetGrid bad;
    bad.blocksX = 0;
    EXPECT_EQ(bad.Build().nodeCount(), 0u);
    EXPECT_TRUE(Logged("Street grid needs at least one block"));
}

TEST_F(RoadGraphTest, NearestNodeAndLane) {
    EXPECT_EQ(city.NearestNode({78, 5, 43}), grid.NodeAt(2, 1));
    LanePoint p = city.NearestLane({10, 0, -3});
    ASSERT_TRUE(p.valid());
    EXPECT_NEAR(p.distance, 3, 1e-4);
    EXPECT_NEAR(glm::distance(p.point, Vec3(10, 0, 0)), 0, 1e-4);
    // The lane and t must lead back to the same point, since callers may keep only those two.
    EXPECT_NEAR(glm::distance(city.PointOnLane(p.lane, p.t), p.point), 0, 1e-4);
    EXPECT_EQ(RoadGraph().NearestNode({0, 0, 0}), -1);
    EXPECT_FALSE(RoadGraph().NearestLane({0, 0, 0}).valid());
}

TEST_F(RoadGraphTest, JunctionToJunctionTakesAShortestWay) {
    RoadPath path = city.FindPath(grid.NodeAt(0, 0), grid.NodeAt(3, 2));
    // Three blocks one way and two the other are 5 x 40 = 200 m over six junctions. Several ways
    // are equally short, so the test checks the length, the ends and each step, but not which
    // junctions lie between.
    EXPECT_FLOAT_EQ(path.length, 5 * kBlock);
    ASSERT_EQ(path.nodes.size(), 6u);
    EXPECT_EQ(path.nodes.front(), grid.NodeAt(0, 0));
    EXPECT_EQ(path.nodes.back(), grid.NodeAt(3, 2));
    EXPECT_NEAR(PolylineLength(path.points), path.length, 1e-3);
    for (size_t i = 1; i < path.nodes.size(); ++i)
        EXPECT_NEAR(glm::distance(city.node(path.nodes[i - 1]).position, city.node(path.nodes[i]).position),
                    kBlock, 1e-4)
            << "consecutive nodes must be neighbours";

    // Going nowhere is a valid path with one node and length 0, unlike a failed search, which
    // gives an empty path.
    RoadPath stay = city.FindPath(grid.NodeAt(1, 1), grid.NodeAt(1, 1));
    EXPECT_EQ(stay.nodes, std::vector<int>{grid.NodeAt(1, 1)});
    EXPECT_FLOAT_EQ(stay.length, 0);
}

TEST_F(RoadGraphTest, PointToPointRunsBetweenTheNearestRoadPoints) {
    struct Case {
        const char* name;
        Vec3 from, to;
        float length;
    };
    // Lengths count only the way along the roads, not the steps to and from them. Across town
    // starts at (10, 0, 0) and ends at (120, 0, 95), so it is 110 + 95 = 205. For the opposite
    // side, x = 45 lies 5 m past the junction at 40: that way round is 50 m, the other 35 + 40 +
    // 35 = 110 m.
    const Case cases[] = {
        // Off the street at x = 10 on the south edge, to the east edge near z = 95.
        {"across town", {10, 0, -3}, {123, 0, 95}, (120 - 10) + 95},
        {"same street ahead", {5, 0, 1}, {30, 0, -1}, 25},
        {"same street behind, two-way", {30, 0, -1}, {5, 0, 1}, 25},
        {"block corner to far corner", {0, 0, 0}, {120, 0, 120}, 240},
        // Mid-block on parallel streets: around the shorter end of the block.
        {"opposite side of a block", {45, 0, 0}, {45, 0, 40}, 5 + 40 + 5},
    };
    for (const Case& c : cases) {
        RoadPath path = city.FindPath(c.from, c.to);
        ASSERT_FALSE(path.empty()) << c.name;
        EXPECT_NEAR(path.length, c.length, 1e-3) << c.name;
        EXPECT_NEAR(PolylineLength(path.points), path.length, 1e-3) << c.name;
        EXPECT_NEAR(glm::distance(path.points.front(), city.NearestLane(c.from).point), 0, 1e-4) << c.name;
        EXPECT_NEAR(glm::distance(path.points.back(), city.NearestLane(c.to).point), 0, 1e-4) << c.name;
    }
}

TEST_F(RoadGraphTest, OneWayStreetIsDrivenOnlyForwards) {
    // A one-way triangle: a point just behind another on the same lane must go all the way round.
    RoadGraph loop;
    // The sides are 30, 50 and 40 m, 120 m in all. Going from 20 back to 10 on the first side
    // therefore takes 120 - 10 = 110 m, and from b to a it is 50 + 40 = 90 m.
    int a = loop.AddNode({0, 0, 0});
    int b = loop.AddNode({30, 0, 0});
    int c = loop.AddNode({0, 0, 40});
    loop.AddLane(a, b);
    loop.AddLane(b, c);
    loop.AddLane(c, a);
    EXPECT_NEAR(loop.FindPath(Vec3(10, 0, 0), Vec3(20, 0, 0)).length, 10, 1e-3);
    EXPECT_NEAR(loop.FindPath(Vec3(20, 0, 0), Vec3(10, 0, 0)).length, 120 - 10, 1e-3);
    EXPECT_FLOAT_EQ(loop.FindPath(b, a).length, 90);
}

TEST_F(RoadGraphTest, UnreachableAndBadRequestsGiveEmptyPathsAndLogLines) {
    RoadGraph islands;
    int a = islands.AddNode({0, 0, 0});
    int b = islands.AddNode({10, 0, 0});
    int c = islands.AddNode({100, 0, 0});
    int d = islands.AddNode({110, 0, 0});
    islands.AddStreet(a, b);
    islands.AddStreet(c, d);

    // Nodes are numbered from 0 in the order they were added, so a is 0 and d is 3 in the logged
    // line.
    EXPECT_TRUE(islands.FindPath(a, d).empty());
    EXPECT_TRUE(Logged("No road route from node 0 to node 3"));
    Log::ClearCapture();
    EXPECT_TRUE(islands.FindPath(Vec3(5, 0, 1), Vec3(105, 0, 1)).empty());
    EXPECT_TRUE(Logged("No road route from (5.0, 0.0, 1.0) to (105.0, 0.0, 1.0)"));

    EXPECT_TRUE(islands.FindPath(a, 17).empty());
    EXPECT_TRUE(Logged("node 0 or 17 does not exist"));
    EXPECT_TRUE(RoadGraph().FindPath(Vec3(0, 0, 0), Vec3(1, 0, 0)).empty());
    EXPECT_TRUE(Logged("the road graph has no lanes"));
    EXPECT_EQ(islands.AddLane(a, 9), -1);
    EXPECT_EQ(islands.AddLane(a, a), -1);
    EXPECT_TRUE(Logged("Road lane 0 -> 0 ignored"));
    // The twin is a node of its own, but a lane to it would have length 0 and no direction.
    int twin = islands.AddNode({0, 0, 0});
    EXPECT_EQ(islands.AddLane(a, twin), -1);
    EXPECT_TRUE(Logged("ignored: its nodes are at the same place"));
    // Two streets with a lane each way; none of the refused lanes was kept.
    EXPECT_EQ(islands.laneCount(), 4u);
}

TEST_F(RoadGraphTest, AStarMatchesBruteForceOnRandomGraphs) {
    // The fixed seed gives the same graphs on every run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coordinate(0, 500);
    for (int round = 0; round < 5; ++round) {
        RoadGraph graph;
        const int nodes = 40;
        for (int i = 0; i < nodes; ++i) graph.AddNode({coordinate(rng), 0, coordinate(rng)});
        // Sparse, one-way lanes: some pairs are unreachable, which must agree too.
        std::uniform_int_distribution<int> pick(0, nodes - 1);
        // Both ends may come out as the same node. Such a lane is refused, so a graph can end up
        // with fewer than 70.
        for (int i = 0; i < 70; ++i) graph.AddLane(pick(rng), pick(rng));
        for (int from = 0; from < nodes; ++from) {
            std::vector<float> expected = Distances(graph, from);
            for (int to = 0; to < nodes; ++to) {
                RoadPath path = graph.FindPath(from, to);
                if (std::isinf(expected[to])) {
                    EXPECT_TRUE(path.empty()) << from << " -> " << to;
                } else {
                    ASSERT_FALSE(path.empty()) << from << " -> " << to;
                    // The allowance grows with the distance because the two searches may add
                    // rounded lengths in a different order: a 500 m way may differ by about 0.5 m.
                    EXPECT_NEAR(path.length, expected[to], 1e-3 * (1 + expected[to])) << from << " -> " << to;
                    EXPECT_NEAR(PolylineLength(path.points), path.length, 1e-2);
                }
            }
        }
    }
}
