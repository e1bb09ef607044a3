/*
 * Checks the two guides that lead the player to a target: the textured arrow strip in the world
 * and the route line on the minimap. A draw call hands over the ends, and the following frame
 * turns them into line points, texture scale or route points, which is why the cases call Step
 * between an order and its check. Both handlers are thin callers on top: one picks a pair of ends
 * from a table by index, the other passes a start and a target to the route.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "GameTest.h"
#include "delivery/ArrowDirectionLine.h"
#include "delivery/DirectionalArrow_Handler.h"
#include "delivery/MinimmapRoute_Handler.h"
#include "platform/minimap/MinimapRoute.h"
#include "platform/render/LineRenderer.h"
#include "platform/roads/StreetGrid.h"

namespace {

// An arrow strip on its own object, with two ends to follow.
class ArrowStripTest : public GameTest {
  protected:
    // The line gets its material before the arrow component is added, so the component meets a
    // line that already has one. Both ends start at the origin, and most cases move just the far
    // one.
    void SetUp() override {
        GameTest::SetUp();
        from = &Make("From");
        to = &Make("To");
        GameObject& strip = Make("Strip");
        line = &strip.AddComponent<LineRenderer>();
        sceneMaterial = std::make_shared<Material>();
        line->sharedMaterial = sceneMaterial;
        arrow = &strip.AddComponent<ArrowDirectionLine>();
    }
    // The material the line draws with, which is a different object from sceneMaterial once the
    // strip is running.
    Material& material() { return *line->material(); }

    std::shared_ptr<Material> sceneMaterial;
    GameObject* from = nullptr;
    GameObject* to = nullptr;
    LineRenderer* line = nullptr;
    ArrowDirectionLine* arrow = nullptr;
};

// The scale is the distance between the ends times the tiling. For (3, 0, 4) that is 5 m times 2,
// giving 10; for (0, 6, 8) it is 10 m times 0.5, giving 5, so height counts too. Ends at the same
// point must give 0.
TEST_F(ArrowStripTest, TextureRepeatsOncePerMetreTimesTheTiling) {
    struct Case {
        Vec3 end;
        float tiling;
        float scale;
    };
    for (Case c :
         {Case{{10, 0, 0}, 1, 10}, Case{{0, 0, 0}, 1, 0}, Case{{3, 0, 4}, 2, 10}, Case{{0, 6, 8}, 0.5f, 5}}) {
        arrow->textureTiling = c.tiling;
        to->transform().SetPosition(c.end);
        arrow->DrawArrow(from, to);
        Step();
        EXPECT_NEAR(material().mainTextureScale.x, c.scale, 1e-4) << "tiling " << c.tiling;
        EXPECT_FLOAT_EQ(material().mainTextureScale.y, 1);
    }
}

// Both ends are lifted by 0.1, which leaves the length at 12. The scene's material must keep its
// scale of 1, or other objects sharing it would be stretched along with the strip.
TEST_F(ArrowStripTest, EndsAreRaisedAndTheSharedMaterialIsLeftAlone) {
    EXPECT_EQ(line->positionCount(), 2);
    to->transform().SetPosition({0, 0, 12});
    arrow->DrawArrow(from, to);
    Step();
    EXPECT_TRUE(line->enabled());
    EXPECT_NEAR(glm::distance(line->GetPosition(0), Vec3(0, 0.1f, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(line->GetPosition(1), Vec3(0, 0.1f, 12)), 0, 1e-5);
    EXPECT_NE(line->material(), sceneMaterial);
    EXPECT_FLOAT_EQ(sceneMaterial->mainTextureScale.x, 1);
}

// The offset moves by -2 per second, so it reaches -2 after 1 s and -6 after 3 s; a wrapped value
// would stay within one repeat. The tolerance of 0.05 leaves room for one frame, which is worth
// about 0.033.
TEST_F(ArrowStripTest, ScrollOffsetKeepsFallingWithoutWrapping) {
    to->transform().SetPosition({5, 0, 0});
    arrow->DrawArrow(from, to);
    RunFor(1.0f);
    EXPECT_NEAR(material().mainTextureOffset.x, -2.0f, 0.05f);
    RunFor(2.0f);
    EXPECT_NEAR(material().mainTextureOffset.x, -6.0f, 0.05f);
    EXPECT_FLOAT_EQ(material().mainTextureOffset.y, 0);
}

TEST_F(ArrowStripTest, DisabledStripStaysHiddenWhileItsEndsMove) {
    to->transform().SetPosition({5, 0, 0});
    arrow->DrawArrow(from, to);
    Step();
    arrow->DisableArrow();
    from->transform().SetPosition({1, 0, 0});
    Step(3);
    EXPECT_FALSE(line->enabled());
    // The per-frame drawing still follows the ends: only a new DrawArrow shows it.
    EXPECT_NEAR(line->GetPosition(0).x, 1, 1e-5);
}

TEST_F(ArrowStripTest, DrawWithAMissingEndLeavesAVisibleStripAsItWas) {
    to->transform().SetPosition({5, 0, 0});
    arrow->DrawArrow(from, to);
    Step();
    GameObject& other = Make("Other");
    other.transform().SetPosition({50, 0, 0});
    // With the second end null the call must neither hide the strip nor replace its far end, which
    // stays at x = 5.
    arrow->DrawArrow(&other, nullptr);
    Step();
    EXPECT_TRUE(line->enabled());
    EXPECT_NEAR(line->GetPosition(1).x, 5, 1e-5);
}

// Fixed positions need no objects: the 7 m between them give a scale of 7. Since from and to are
// never handed over here, nothing is left to draw once the positions are dropped.
TEST_F(ArrowStripTest, FixedPositionsWinOverFollowedEndsUntilDisabled) {
    arrow->DrawArrow(Vec3(0, 0, 0), Vec3(0, 0, 7));
    Step();
    EXPECT_TRUE(line->enabled());
    EXPECT_NEAR(material().mainTextureScale.x, 7, 1e-4);
    arrow->DisableArrow();
    Step();
    // No ends to follow any more: the strip is switched off by the drawing itself.
    EXPECT_FALSE(line->enabled());
}

TEST_F(ArrowStripTest, StripWhoseFollowedEndIsDestroyedSwitchesOff) {
    to->transform().SetPosition({5, 0, 0});
    arrow->DrawArrow(from, to);
    Step();
    GameObject::Destroy(to);
    // Two frames, which leaves time for the object to go and for the drawing after it to find the
    // end missing.
    Step(2);
    EXPECT_FALSE(line->enabled());
}

// Only the second pair of the first table has any length: A to B is 3 m, while the other pairs
// join points at the same place and would give 0. A scale of 3 therefore proves both the table and
// the index. Index 7 lies beyond the two entries and is answered with a log line.
TEST_F(ArrowStripTest, HandlerDrawsFromTheFirstTableWhateverTheLevel) {
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    b.transform().SetPosition({0, 0, 3});
    GameObject& elsewhere = Make("Elsewhere");
    elsewhere.transform().SetPosition({99, 0, 0});
    auto& handler = Make("Arrows").AddComponent<DirectionalArrow_Handler>();
    handler._arrowDirectionLine = arrow;
    handler.AllLevelsArrows = {{"Level 1", {{from, to}, {&a, &b}}},
                               {"Level 2", {{&elsewhere, &elsewhere}, {&elsewhere, &elsewhere}}}};
    EXPECT_EQ(DirectionalArrow_Handler::instnace.get(), &handler);

    handler.UpdateArrowDirection(1);
    Step();
    EXPECT_TRUE(line->enabled());
    EXPECT_NEAR(material().mainTextureScale.x, 3, 1e-4);

    handler.UpdateArrowDirection(7);
    EXPECT_TRUE(Logged("No arrow at index 7"));
    handler.HideArrow();
    Step();
    EXPECT_FALSE(line->enabled());
}

// The minimap route of a 3 x 3 block city of 40 m blocks.
class MinimapRouteHandlerTest : public GameTest {
  protected:
    // The route gets its road graph before the handler is given the route, so the first draw call
    // already has streets to search.
    void SetUp() override {
        GameTest::SetUp();
        auto& network = Make("City").AddComponent<RoadNetwork>();
        network.graph = StreetGrid{}.Build();
        route = &Make("Minimap").AddComponent<MinimapRoute>();
        route->roads = &network;
        handler = &Make("Route handler").AddComponent<MinimmapRoute_Handler>();
        handler->_minimapRoute = route;
        van = &Make("Van");
        van->transform().SetPosition({0, 0, 2});
    }
    MinimapRoute* route = nullptr;
    MinimmapRoute_Handler* handler = nullptr;
    GameObject* van = nullptr;
};

// Targets and starts stand 2 or 3 m away from a street corner, at multiples of 40 m. Each check
// reads the coordinate without that shift, so it holds whether the route ends on the street or at
// the object itself. Moving the start redraws the route without a new draw call.
TEST_F(MinimapRouteHandlerTest, RedrawsTowardEachNewTargetAndFollowsTheNewStart) {
    GameObject& restaurant = Make("Restaurant");
    restaurant.transform().SetPosition({80, 0, 3});
    GameObject& customer = Make("Customer");
    customer.transform().SetPosition({3, 0, 120});

    handler->SetStartingPoint(van);
    handler->DrawLineonMap(&restaurant);
    Step();
    ASSERT_TRUE(route->visible());
    EXPECT_NEAR(route->points().back().x, 80, 1e-3);

    handler->DrawLineonMap(&customer);
    Step();
    ASSERT_TRUE(route->visible());
    EXPECT_NEAR(route->points().back().z, 120, 1e-3);

    GameObject& rider = Make("Rider");
    rider.transform().SetPosition({120, 0, 118});
    handler->SetStartingPoint(&rider);
    Step();
    EXPECT_NEAR(route->points().front().x, 120, 1e-3);
    EXPECT_TRUE(route->visible());

    handler->HideLineonMap();
    Step();
    EXPECT_FALSE(route->visible());
}

TEST_F(MinimapRouteHandlerTest, WithoutARouteItLogsAndDoesNothing) {
    handler->_minimapRoute = nullptr;
    handler->DrawLineonMap(van);
    EXPECT_TRUE(Logged("Minimap route handler has no route"));
}

}  // namespace
