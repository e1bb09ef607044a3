#include <gtest/gtest.h>

#include <cmath>

#include "../content/GameplaySceneFixture.h"
#include "delivery/DeliverySystem_Handler.h"
#include "platform/minimap/MinimapDisplay.h"
#include "platform/minimap/MinimapRoute.h"
#include "platform/view/ViewCamera.h"
#include "player/PlayerActivate_KVR.h"

namespace {
class RouteDirectionsTest : public GameplaySceneFixture {};

float AngleBetween(Vec2 a, Vec2 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// At level 1's order start, on the motorbike: each leg of the green route
// near the rider runs the same way on the minimap as the line in the world
// view does on screen (both up for ahead, both right for right).
TEST_F(RouteDirectionsTest, TheMinimapAndTheWorldViewShowTheRouteTheSameWayRound) {
    Play(0);
    PlayerActivate_KVR& player = *PlayerActivate_KVR::instance;
    player.StartRoutine(player.ChangeControl_Tps_Bike());
    for (int frame = 0; frame < 180; ++frame) Step();
    DeliverySystem_Handler::instance->AcceptOrder();
    for (int frame = 0; frame < 8 * 60; ++frame) Step();  // past the food cut-scene, the HUD back

    const MinimapRoute* route = nullptr;
    for (const MinimapRoute* live : MinimapRoute::Live())
        if (live->visible()) route = live;
    ASSERT_TRUE(route) << "no route shown after the order was accepted";
    const MinimapDisplay* map = nullptr;
    for (const MinimapDisplay* live : MinimapDisplay::Live())
        if (live->sourceCamera()) map = live;
    ASSERT_TRUE(map);

    ViewCamera view;
    view.Follow(player.CurrentbikePlayer.get());
    const glm::mat4 clip = ViewCamera::ViewProjection(view.Frame(), 16.0f / 9);
    auto screenUp = [&](const Vec3& world) {  // screen position, +y up the screen
        const glm::vec4 p = clip * glm::vec4(world, 1);
        return Vec2(p.x / p.w * 16.0f / 9, p.y / p.w);
    };

    int legs = 0;
    const std::vector<Vec3>& points = route->points();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const std::optional<Vec2> from = map->WorldToMap(points[i]), to = map->WorldToMap(points[i + 1]);
        if (!from || !to || glm::distance(points[i], points[i + 1]) < 5) continue;
        SCOPED_TRACE("leg " + std::to_string(i));
        // The view's perspective leans a far leg toward the horizon by a few tens of degrees;
        // a map or a view with its axes swapped or mirrored is out by 90 or more.
        EXPECT_LT(AngleBetween(*to - *from, screenUp(points[i + 1]) - screenUp(points[i])), 35);
        ++legs;
    }
    EXPECT_GE(legs, 2) << "too little of the route near the rider to compare";
}
}  // namespace
