/*
 * Presses the game's three rewarded buttons and checks when each one grants its reward: after a
 * watched ad, at once when no ad can be shown, or not at all when offline. Each builder sets up
 * one game object and returns it as a Caller, three closures that press, query and destroy it, so
 * one loop can run every button through every situation. A Caller belongs to the engine state it
 * was built in and must not be used after the next TearDown.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "core/SaveData.h"
#include "delivery/DeliverySystem_Handler.h"
#include "mission/GameManager_KVR.h"
#include "platform/Device.h"
#include "player/FuelManager.h"

namespace {
// The game's rewarded buttons against the house network: the refill, the
// rating restore and the double reward.
class RewardedCallersTest : public AdsFixture {
  public:
    struct Caller {
        std::function<void()> press;
        std::function<bool()> rewarded;  // the caller's own reward has been granted
        std::function<void()> destroy;
    };

    Caller Refill() {
        GameObject& object = Make("Fuel");
        auto& fuel = object.AddComponent<FuelManager>();
        fuel.refillPanel = &Make("RefillPanel");
        // One frame runs before the fields are set, so the component's own start-up can't
        // overwrite the test values.
        Step();
        fuel.currentFuel = 0;
        fuel.refillAmount = 40;
        // With no consumption the tank stays where the refill leaves it, so 0 + 40 still meets the
        // check after ten more seconds.
        fuel.consumptionRate = 0;
        // The Ref tests false once the object is destroyed, which is why the query checks it
        // before reading the fuel.
        Ref<FuelManager> f = &fuel;
        return {[f] { f->RefillByAd(); }, [f] { return f && f->currentFuel >= 40; },
                [&object] { GameObject::Destroy(&object); }};
    }
    Caller RatingRestore() {
        GameObject& object = Make("DeliverySystem");
        auto& handler = object.AddComponent<DeliverySystem_Handler>();
        handler.ratingPanel = &Make("RatingPanel");
        Step();
        // Starts well below the full rating of 5, so the restore is visible.
        handler.playerRating = 1;
        Ref<DeliverySystem_Handler> h = &handler;
        return {[h] { h->WatchAd_RestoreRating(); }, [h] { return h && h->playerRating == 5; },
                [&object] { GameObject::Destroy(&object); }};
    }
    Caller DoubleReward() {
        SaveData::Instance = std::make_unique<SaveData>();
        GameObject& object = Make("GameManager");
        auto& gm = object.AddComponent<GameManager_KVR>();
        gm.totalRewardAmount = 100;
        gm.plaCompanel();
        // Gives the panel time to pay out the first 100 coins. The double reward has to bring the
        // total to exactly 200, so a reward granted twice would give 300 and fail.
        RunFor(2.1f);
        EXPECT_FLOAT_EQ(SaveData::Instance->coins, 100);
        Ref<GameManager_KVR> g = &gm;
        return {[g] { g->DoubleRewardComPanel(); }, [] { return SaveData::Instance->coins == 200; },
                [&object] { GameObject::Destroy(&object); }};
    }
};

TEST_F(RewardedCallersTest, EachCallerGrantsItsRewardOnceWhateverTheAdDoes) {
    struct Case {
        const char* name;
        bool online, rewardedFills, destroyWhileShowing;
        bool rewardedAtOnce, rewardedAfter, interstitialCountdown;
    };
    // With nothing to show, the player is still rewarded at once and an interstitial countdown
    // starts. Offline, the press does nothing, although an ad was loaded beforehand.
    const Case cases[] = {
        {"ad watched", true, true, false, false, true, false},
        {"nothing to show", true, false, false, true, true, true},
        {"offline", false, true, false, false, false, false},
        {"the caller goes while the ad plays", true, true, true, false, false, false},
    };
    const std::pair<const char*, Caller (RewardedCallersTest::*)()> callers[] = {
        {"refill", &RewardedCallersTest::Refill},
        {"rating restore", &RewardedCallersTest::RatingRestore},
        {"double reward", &RewardedCallersTest::DoubleReward}};
    for (const auto& [callerName, make] : callers)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(callerName) + ": " + c.name);
            // The fixture is rebuilt by hand for each combination. The calls stay balanced because
            // gtest's own SetUp comes before the first TearDown here and its own TearDown follows
            // the last SetUp.
            TearDown();
            SetUp();
            // Both units have to come back empty, since a loaded rewarded interstitial stands in
            // for a missing rewarded ad. The scripts go in before BuildAndLoad, which makes the
            // requests.
            if (!c.rewardedFills) {
                network().Script(kRewardedUnit, HouseAdScript::Unfilled("none"));
                network().Script(kRewardedInterstitialUnit, HouseAdScript::Unfilled("none"));
            }
            BuildAndLoad();
            Caller caller = (this->*make)();
            // The connection is cut only after loading, so the offline row tests the reachability
            // check and not a missing ad.
            Device::SetNetworkReachable(c.online);
            caller.press();
            EXPECT_EQ(caller.rewarded(), c.rewardedAtOnce);
            EXPECT_EQ(AdsController::Instance->countdownsRunning() == 1, c.interstitialCountdown);
            EXPECT_EQ(AdShowing(), c.online && c.rewardedFills);
            if (c.destroyWhileShowing) {
                caller.destroy();
                // Lets the destruction take effect while the ad is still playing; its end must
                // then cope with a caller that is gone.
                Step();
            }
            RunFor(10);
            EXPECT_FALSE(AdShowing());
            // A destroyed caller has no reward left to query, so for that row reaching this point
            // with the ad closed is the test.
            if (!c.destroyWhileShowing) {
                EXPECT_EQ(caller.rewarded(), c.rewardedAfter);
            }
            if (c.interstitialCountdown) {
                EXPECT_TRUE(Logged("Showing Interstitial Ad index 0")) << "the interstitial follows the failure";
            }
        }
}
}  // namespace
