/*
 * Checks that the shop's watch-ad button gives the selected vehicle when the ad is watched through
 * or cannot be shown, and withholds it when the player closes the ad early. Each case scripts the
 * ad network, loads the ads, builds the shop, presses the button and then reads ownership and the
 * coins, which must stay as they were.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../ads/AdsFixture.h"
#include "core/SaveData.h"
#include "garage/PlayerSelection_Handler.h"

namespace {
// The vehicle shop's watch-ad button on the real ad facade and house network.
class VehicleShopAdTest : public AdsFixture {
  protected:
    PlayerSelection_Handler& Shop() {
        SaveData::Instance = std::make_unique<SaveData>();
        SaveData::Instance->coins = 30;
        GameObject& panel = Make("Vehicles");
        // The panel stays inactive until both prices are listed, so the handler does not become
        // active with an empty list.
        panel.SetActive(false);
        auto& shop = panel.AddComponent<PlayerSelection_Handler>();
        for (int price : {0, 2000}) {
            player item;
            item.price = price;
            shop.allPlayers.push_back(item);
        }
        panel.SetActive(true);
        // Moves from the free item 0 to item 1, whose price of 2000 the 30 coins cannot meet.
        shop.RightBtn();
        return shop;
    }
};

TEST_F(VehicleShopAdTest, TheAdUnlocksOnItsRewardOrItsFailureButNotWhenClosedEarly) {
    struct Case {
        const char* name;
        bool fills;
        float closeAfter;  // 0: watched until it closes by itself
        bool unlocked;
    } const cases[] = {
        {"watched to the reward", true, 0, true},
        {"closed before the reward", true, 1.0f, false},
        {"no ad to show", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the fixture for each case, so no ad or unlock carries over; the framework's own
        // TearDown matches the last SetUp.
        TearDown();
        SetUp();
        if (!c.fills) {
            network().Script(kRewardedUnit, HouseAdScript::Unfilled("none"));
            network().Script(kRewardedInterstitialUnit, HouseAdScript::Unfilled("none"));
        }
        BuildAndLoad();
        PlayerSelection_Handler& shop = Shop();
        shop.BuyVeh_WatchAd();
        if (c.closeAfter > 0) {
            RunFor(c.closeAfter);
            ASSERT_TRUE(Press("HouseAds/FullScreen/Close"));
        }
        RunFor(8);
        EXPECT_EQ(shop.Owned(1), c.unlocked);
        EXPECT_FLOAT_EQ(SaveData::Instance->coins, 30) << "no cash changes hands";
    }
}
}  // namespace
