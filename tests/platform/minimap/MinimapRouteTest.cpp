/*
 * Checks the route drawn on the minimap from a start to a destination, each an object or a fixed
 * point. Both ends are brought to the nearest street, so lengths count only the way along the
 * roads. StartCalculatingAndShowing works out the route at once; after that, a Step works it out
 * again when an end has moved far enough, until StopAndHide.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/minimap/MinimapRoute.h"
#include "platform/roads/StreetGrid.h"

namespace {
float PolylineLength(const std::vector<Vec3>& points) {
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
    return total;
}
}  // namespace

// A 3 x 3 block city of 40 m blocks, a van to start from and a customer to drive to.
class MinimapRouteTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        network = &Make("City").AddComponent<RoadNetwork>();
        network->graph = StreetGrid{}.Build();
        van = &Make("Van");
        van->transform().SetPosition({10, 0, -3});
        customer = &Make("Customer");
        customer->transform().SetPosition({123, 0, 95});
        route = &Make("Minimap").AddComponent<MinimapRoute>();
        route->roads = network;
        route->SetStart(van);
        route->SetDestination(customer);
    }

    RoadNetwork* network = nullptr;
    GameObject* van = nullptr;
    GameObject* customer = nullptr;
    MinimapRoute* route = nullptr;
};

TEST_F(MinimapRouteTest, ShowsTheShortestRoadRoute) {
    EXPECT_FALSE(route->visible());
    route->StartCalculatingAndShowing();
    ASSERT_TRUE(route->visible());
    // From (10, 0, 0) east to the corner at x = 120, then north to z = 95.
    EXPECT_NEAR(route->length(), 110 + 95, 1e-3);
    // Several ways through the grid tie at 205 m, so the length and the two ends are checked but
    // not the corners.
    EXPECT_NEAR(PolylineLength(route->points()), route->length(), 1e-3);
    EXPECT_NEAR(glm::distance(route->points().front(), Vec3(10, 0, 0)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(route->points().back(), Vec3(120, 0, 95)), 0, 1e-4);
}

TEST_F(MinimapRouteTest, FollowsAMovingStartOnceItHasMovedFarEnough) {
    route->StartCalculatingAndShowing();
    Step();
    std::vector<Vec3> before = route->points();

    van->transform().SetPosition({10.5f, 0, -3});  // under the 1 m threshold
    Step();
    EXPECT_EQ(route->points(), before);

    van->transform().SetPosition({82, 0, 60});  // onto the street x = 80, between rows 1 and 2
    Step();
    EXPECT_NEAR(route->length(), network->graph.FindPath(Vec3(82, 0, 60), Vec3(123, 0, 95)).length, 1e-3);
    // Up x = 80 to z = 80, east 40, north 15.
    EXPECT_NEAR(route->length(), 20 + 40 + 15, 1e-3);
}

TEST_F(MinimapRouteTest, FollowsAMovingDestinationAndFixedPoints) {
    route->StartCalculatingAndShowing();
    // (45, 0, 41) lies 1 m from the street z = 40 and 5 m from x = 40, so the route ends at (45,
    // 0, 40): 30 east, 40 north, 5 east.
    customer->transform().SetPosition({45, 0, 41});
    Step();
    EXPECT_NEAR(route->length(), 30 + 40 + 5, 1e-3);

    route->SetDestination(Vec3(0, 0, 120));
    route->SetStart(Vec3(0, 0, 0));
    Step();
    EXPECT_NEAR(route->length(), 120, 1e-3);
}

TEST_F(MinimapRouteTest, StopAndHideStopsFollowing) {
    route->StartCalculatingAndShowing();
    route->StopAndHide();
    EXPECT_FALSE(route->visible());
    EXPECT_TRUE(route->points().empty());
    van->transform().SetPosition({82, 0, 60});
    Step();
    EXPECT_TRUE(route->points().empty());

    route->StartCalculatingAndShowing();
    // No Step is needed, and the van's move while the route was hidden counts.
    EXPECT_NEAR(route->length(), 20 + 40 + 15, 1e-3);
}

TEST_F(MinimapRouteTest, UnreachableDestinationShowsNothingAndSaysSo) {
    // This street is joined to no other, so the customer has a road nearby but no way leads there
    // from the city.
    int a = network->graph.AddNode({500, 0, 500});
    int b = network->graph.AddNode({540, 0, 500});
    network->graph.AddStreet(a, b);
    customer->transform().SetPosition({520, 0, 502});

    route->StartCalculatingAndShowing();
    EXPECT_FALSE(route->visible());
    EXPECT_FLOAT_EQ(route->length(), 0);
    EXPECT_TRUE(Logged("No road route from (10.0, 0.0, -3.0) to (520.0, 0.0, 502.0)"));

    // Moving an end is enough to try again after a failure: (100, 0, 1) goes to the street z = 0,
    // 90 m from the van's x = 10.
    customer->transform().SetPosition({100, 0, 1});
    Step();
    EXPECT_TRUE(route->visible());
    EXPECT_NEAR(route->length(), 90, 1e-3);
}

TEST_F(MinimapRouteTest, LostEndHidesTheRouteWithOneWarning) {
    route->StartCalculatingAndShowing();
    GameObject::Destroy(van);
    // Three steps without a start show that the warning is not repeated each frame.
    Step(3);
    EXPECT_FALSE(route->visible());
    EXPECT_EQ(LogCount("Minimap route has no start or destination"), 1u);

    auto& bike = Make("Bike");
    bike.transform().SetPosition({0, 0, 50});
    route->SetStart(&bike);
    Step();
    EXPECT_TRUE(route->visible());
    // North to z = 80, east to x = 120, then north to z = 95.
    EXPECT_NEAR(route->length(), 30 + 120 + 15, 1e-3);
}
