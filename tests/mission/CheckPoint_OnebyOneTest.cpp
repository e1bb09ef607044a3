/*
 * Steps a chain of three rings and checks that at most one is active, that the counter follows it
 * and that a new ring starts a route calculation. The chain, its rings and the minimap handler are
 * wired by hand, and ActivateNeCP then does the moving.
 */
#include "GameTest.h"
#include "delivery/MinimmapRoute_Handler.h"
#include "mission/CheckPoint_OnebyOne.h"
#include "platform/minimap/MinimapRoute.h"

namespace {

using RingChainTest = GameTest;

TEST_F(RingChainTest, ShowsOneRingAtATimeAndTheLastOnlyHides) {
    GameObject& chainObject = Make("Rings");
    auto& chain = chainObject.AddComponent<CheckPoint_OnebyOne>();
    GameObject& map = Make("Minimap");
    auto& route = map.AddComponent<MinimapRoute>();
    auto& handler = map.AddComponent<MinimmapRoute_Handler>();
    handler._minimapRoute = &route;
    chain.minimmapRoute = &handler;
    for (int i = 0; i < 3; ++i) {
        GameObject& ring = Make("Ring" + std::to_string(i), &chainObject);
        ring.transform().SetPosition({10.0f * i, 5, 0});
        // Only ring 0 starts active, so the pattern begins as 100.
        ring.SetActive(i == 0);
        chain.allCheckpoint.push_back(&ring);
    }
    auto active = [&] {
        std::string shown;
        for (auto& ring : chain.allCheckpoint) shown += ring->activeSelf() ? '1' : '0';
        return shown;
    };
    EXPECT_EQ(CheckPoint_OnebyOne::instance.get(), &chain);
    EXPECT_FALSE(route.calculating());
    chain.ActivateNeCP();
    EXPECT_EQ(active(), "010");
    EXPECT_TRUE(route.calculating()) << "the route leads to the new ring";
    chain.ActivateNeCP();
    EXPECT_EQ(active(), "001");
    EXPECT_EQ(chain.counter, 2);
    // The counter already holds 2, the last index, so this call hides ring 2 and leaves the
    // counter in range.
    chain.ActivateNeCP();
    EXPECT_EQ(active(), "000") << "the last ring only hides";
    EXPECT_EQ(chain.counter, 2);
}

}  // namespace
