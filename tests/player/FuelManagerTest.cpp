/*
 * Runs a fuel tank through simulated seconds and checks what the player sees as it drains, empties
 * and is refilled. A typical test sets currentFuel to a small amount, calls Drive() so that the
 * tank burns one unit a second, lets time pass with RunFor and then reads the tank, panel, icon
 * and van overlay. Emptying clears playerInVehicle, so burning goes on only after another Drive()
 * or a refill, which sets it again. Several tests raise flags or panels of the game manager, level
 * script or order system first, because these decide whether an empty tank may show its refill
 * panel.
 */
#include <cmath>
#include <string>

#include "GameTest.h"
#include "core/SaveData.h"
#include "delivery/DeliverySystem_Handler.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "platform/Device.h"
#include "platform/Time.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/CarController_Handler.h"
#include "player/FuelManager.h"
#include "player/PlayerActivate_KVR.h"

namespace {

// One tank, its bar, icon, chime and refill panel; a van in use with its
// overlay; the gameplay controller and level script only for the flags the
// tank reads (level failed, cut-scene playing).
class FuelManagerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fresh record for each test keeps the coins written by the cash test from leaking into
        // another one.
        SaveData::Instance = std::make_unique<SaveData>();

        auto& controllers = Make("Controllers");
        manager = &controllers.AddComponent<GameManager_KVR>();
        insufficient = &Make("InsufficientPanel");
        insufficient->SetActive(false);
        manager->InsufficientPanel = insufficient;
        level = &controllers.AddComponent<Level_KVR>();

        auto& playerObject = Make("Player");
        player = &playerObject.AddComponent<PlayerActivate_KVR>();
        vanUi = &Make("VanUi");
        player->playerUi = vanUi;
        van = &Make("Van");
        vanBody = &van->AddComponent<Rigidbody>();
        // The scene has no floor, so with gravity on the van would fall through the long runs
        // below.
        vanBody->useGravity = false;
        auto& handler = van->AddComponent<CarController_Handler>();
        handler._rigid = vanBody;
        player->currentPlayer = van;

        // The bar object carries the tank, the fill image and the chime source, while the panel
        // and the icon are its children with an active state of their own.
        auto& bar = Make("FuelBar");
        fuel = &bar.AddComponent<FuelManager>();
        fuel->fuelBarobj = &bar;
        fuel->fuelFillImage = &bar.AddComponent<Image>();
        panel = &Make("RefillPanel", &bar);
        fuel->refillPanel = panel;
        fuel->cashButton = &Make("Cash", panel).AddComponent<Button>();
        fuel->adButton = &Make("Ad", panel).AddComponent<Button>();
        icon = &Make("LowFuelIcon", &bar).AddComponent<Image>();
        fuel->lowFuelIndicatorImage = icon;
        chime = &bar.AddComponent<AudioSource>();
        fuel->lowFuelAudioSource = chime;
        fuel->lowFuelWarningClip = AudioClip::Get("low_fuel", 0.5f);
        // Comes last so that the tank's first frame already finds all the references wired above.
        Step();
    }
    // Sets just the flag the tank burns by; no get-in sequence runs and nothing moves the van.
    void Drive() { fuel->SetPlayerInVehicle(true); }
    // Picks the warning clip out of all the source has played and returns game times, so that a
    // test can check both the number of chimes and their spacing.
    std::vector<float> ChimeTimes() const {
        std::vector<float> times;
        for (const auto& played : chime->history())
            if (played.clip == "low_fuel") times.push_back(played.gameTime);
        return times;
    }

    GameManager_KVR* manager = nullptr;
    GameObject* insufficient = nullptr;
    Level_KVR* level = nullptr;
    PlayerActivate_KVR* player = nullptr;
    GameObject* vanUi = nullptr;
    GameObject* van = nullptr;
    Rigidbody* vanBody = nullptr;
    FuelManager* fuel = nullptr;
    GameObject* panel = nullptr;
    Image* icon = nullptr;
    AudioSource* chime = nullptr;
};

TEST_F(FuelManagerTest, LevelStartsFullWithThePanelAndIconHidden) {
    EXPECT_FLOAT_EQ(fuel->currentFuel, 100.0f);
    EXPECT_FLOAT_EQ(fuel->fuelFillImage->fillAmount(), 1.0f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(icon->gameObject().activeSelf());
}

// The tank burns one unit a second, so 100 units give 50 left after 50 s, about 0.1 left after
// 99.9 s and nothing after 100.1 s. The checks sit close on both sides of the empty point to catch
// a stop that comes early or late.
TEST_F(FuelManagerTest, AFullTankLastsOneHundredSecondsOfDrivingThenStopsTheVan) {
    Drive();
    RunFor(50.0f);
    EXPECT_NEAR(fuel->currentFuel, 50.0f, 0.05f);
    EXPECT_NEAR(fuel->fuelFillImage->fillAmount(), 0.5f, 0.001f);
    RunFor(49.9f);
    EXPECT_GT(fuel->currentFuel, 0.0f);
    EXPECT_FALSE(fuel->fuelIsEmpty());
    EXPECT_TRUE(vanUi->activeSelf());

    RunFor(0.2f);
    // Compared exactly: the frame that crosses zero must leave 0, not a small negative remainder.
    EXPECT_EQ(fuel->currentFuel, 0.0f);
    EXPECT_TRUE(fuel->fuelIsEmpty());
    EXPECT_FALSE(fuel->playerInVehicle);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(vanUi->activeSelf());
    // The van is slowed by raising the drag on its body, so it rolls to a stop instead of freezing
    // on the spot.
    EXPECT_FLOAT_EQ(vanBody->drag, 5.0f);
    // The icon came on at ten units and has to go again once the panel takes over.
    EXPECT_FALSE(icon->gameObject().activeSelf());
}

TEST_F(FuelManagerTest, OnFootBurnsNothingAndDrivingAgainGoesOnFromTheSameLevel) {
    Drive();
    RunFor(30.0f);
    fuel->SetPlayerInVehicle(false);
    // Read after getting out, so the exact comparison below fails if even one frame burns fuel on
    // foot.
    const float left = fuel->currentFuel;
    RunFor(20.0f);
    EXPECT_EQ(fuel->currentFuel, left);
    Drive();
    RunFor(10.0f);
    // About 70 units were left after 30 s, so ten more seconds of driving end near 60; time on
    // foot must not be charged afterwards.
    EXPECT_NEAR(fuel->currentFuel, left - 10.0f, 0.05f);
}

TEST_F(FuelManagerTest, TheWarningStartsAtTenWithAChimeAtOnceThenEveryFourSeconds) {
    // Half a unit above the threshold of ten: 0.45 s leaves 10.05 and no warning, and a further
    // 0.1 s leaves 9.95 and starts it.
    fuel->currentFuel = 10.5f;
    Drive();
    RunFor(0.45f);
    EXPECT_FALSE(icon->gameObject().activeSelf());
    EXPECT_TRUE(ChimeTimes().empty());

    RunFor(0.1f);
    EXPECT_TRUE(icon->gameObject().activeSelf());
    ASSERT_EQ(ChimeTimes().size(), 1u);
    const float first = ChimeTimes()[0];

    // Brings the time since the first chime to a little over 8.5 s, which covers chimes at 0, 4
    // and 8 s but not the one due at 12 s. The tank still holds about 1.45 units, so the warning
    // has not been cut off by running dry.
    RunFor(8.5f);
    const auto times = ChimeTimes();
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[1] - first, 4.0f, 0.02f);
    EXPECT_NEAR(times[2] - first, 8.0f, 0.02f);
    // The blink follows |sin| of a phase running at blinkSpeed.
    const float phase = (Time::time() - first + kFrame) * fuel->blinkSpeed;
    // The phase has already moved on by one frame when the first chime sounds, hence the kFrame
    // added above. The tolerance allows for small differences in frame timing.
    EXPECT_NEAR(icon->color.a, std::fabs(std::sin(phase)), 0.06f);
}

TEST_F(FuelManagerTest, EmptyingDuringACutSceneShowsThePanelOnlyWhenItEnds) {
    fuel->currentFuel = 1.0f;
    Drive();
    // One unit lasts one second, so the tank runs dry halfway through the two-second run, while
    // the cut-scene flag is up.
    level->isCutscene_Continue = true;
    RunFor(2.0f);
    EXPECT_TRUE(fuel->fuelIsEmpty());
    EXPECT_FALSE(panel->activeSelf());
    // A long wait with the flag still up shows that the panel waits for the end of the cut-scene
    // and not for a timer.
    RunFor(3.0f);
    EXPECT_FALSE(panel->activeSelf());
    level->isCutscene_Continue = false;
    Step(2);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(FuelManagerTest, ARefillDuringTheCutSceneMeansNoPanelAtAll) {
    fuel->currentFuel = 1.0f;
    Drive();
    level->isCutscene_Continue = true;
    RunFor(2.0f);
    // Refilling has to cancel the panel that is waiting; otherwise it would come up over a full
    // tank as soon as the flag drops.
    fuel->RefillFuel_Success();
    level->isCutscene_Continue = false;
    RunFor(1.0f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(fuel->fuelIsEmpty());
}

// One panel at a time: the refill panel does not come up over the rating panel's
// restore choices or the pause panel, nor stay over one that comes later; it is
// back once that panel is answered.
TEST_F(FuelManagerTest, ThePanelsThatGoFirstPutTheRefillPanelAsideUntilAnswered) {
    Engine::Get().BeginBuild();
    auto& orders = Make("DeliverySystem").AddComponent<DeliverySystem_Handler>();
    orders.ratingPanel = &Make("RatingPanel");
    manager->pausePanel = &Make("PausePanel");
    manager->pausePanel->SetActive(false);
    Engine::Get().EndBuild();
    Step();
    // The rating cases run first and leave their panel closed, so in the pause cases the pause
    // panel is the one that holds the refill panel back.
    for (bool pause : {false, true})
        for (bool otherFirst : {true, false}) {
            GameObject& other = pause ? *manager->pausePanel : *orders.ratingPanel;
            const std::string name = std::string(pause ? "pause" : "rating") + (otherFirst ? " first" : " later");
            if (otherFirst) other.SetActive(true);
            fuel->currentFuel = 1.0f;
            Drive();
            // The tank is dry after one second, which leaves about four for the refill panel to
            // come up, or to prove that it stays down.
            RunFor(5.0f);
            EXPECT_TRUE(fuel->fuelIsEmpty()) << name;
            if (!otherFirst) {
                EXPECT_TRUE(panel->activeSelf()) << name;
                other.SetActive(true);
                // The tank has to notice the other panel on its own, since nothing tells it about
                // the change; the steps give it frames to do so.
                Step(2);
            }
            EXPECT_FALSE(panel->activeSelf()) << name;
            other.SetActive(false);
            Step(2);
            EXPECT_TRUE(panel->activeSelf()) << name;
            // Fills the tank and closes the panel, so the next case begins with the empty-tank
            // handling armed again.
            fuel->RefillFuel_Success();
        }
}

TEST_F(FuelManagerTest, AFailedLevelOffersNoRefill) {
    // The failed flag holds back the offer but not the burning: the tank still counts as empty.
    manager->gameFailed = true;
    fuel->currentFuel = 0.5f;
    Drive();
    RunFor(1.0f);
    EXPECT_TRUE(fuel->fuelIsEmpty());
    EXPECT_FALSE(panel->activeSelf());
}

// Still in the vehicle behind the complete panel, the tank runs on: it must
// not cover the panel's buttons with an offer to drive on, nor stay over it.
TEST_F(FuelManagerTest, ACompletedLevelOffersNoRefillAndPutsAwayOneAlreadyUp) {
    Engine::Get().BeginBuild();
    manager->completePanel = &Make("CompletePanel");
    manager->completePanel->SetActive(false);
    Engine::Get().EndBuild();
    for (bool upBefore : {false, true}) {
        const char* name = upBefore ? "refill panel up first" : "tank empties behind the panel";
        // In the first case the complete panel is up before the tank runs dry; in the second it
        // arrives after the refill panel has opened.
        if (!upBefore) manager->completePanel->SetActive(true);
        fuel->currentFuel = 0.5f;
        Drive();
        RunFor(1.0f);
        EXPECT_TRUE(fuel->fuelIsEmpty()) << name;
        // The refill panel is up at this point just in the case where nothing covered it yet.
        EXPECT_EQ(panel->activeSelf(), upBefore) << name;
        manager->completePanel->SetActive(true);
        Step(2);
        EXPECT_FALSE(panel->activeSelf()) << name;
        // No frame runs between closing the complete panel and refilling, so the refill panel gets
        // no chance to come back before the next case.
        manager->completePanel->SetActive(false);
        fuel->RefillFuel_Success();
    }
}

TEST_F(FuelManagerTest, RefillIsClampedToTheTankAndPutsTheVanOverlayBack) {
    fuel->currentFuel = 0.5f;
    Drive();
    RunFor(1.0f);
    ASSERT_TRUE(fuel->fuelIsEmpty());
    // Starting from 30 shows the clamp: a full tank added on top would read 130, but the level has
    // to stop at 100.
    fuel->currentFuel = 30;
    fuel->RefillFuel_Success();
    EXPECT_FLOAT_EQ(fuel->currentFuel, 100.0f);
    EXPECT_TRUE(vanUi->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    // Emptying cleared this flag. The refill sets it again, which is why the drain below works
    // without another Drive().
    EXPECT_TRUE(fuel->playerInVehicle);
    // A refill re-arms the empty-tank handling.
    fuel->currentFuel = 0.2f;
    RunFor(0.5f);
    EXPECT_TRUE(fuel->fuelIsEmpty());
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(FuelManagerTest, CashRefillCostsTwoThousandOrShowsTheInsufficientPanel) {
    struct Case {
        float cash;
        float cashAfter;
        bool refilled;
    };
    // The cases surround the price of 2000: one coin short buys nothing and keeps the 1999, the
    // exact sum is enough and leaves 0, and 2500 leaves 500.
    for (const Case& c : {Case{1999, 1999, false}, Case{2000, 0, true}, Case{2500, 500, true}}) {
        SCOPED_TRACE(c.cash);
        fuel->currentFuel = 0.1f;
        Drive();
        RunFor(0.5f);
        ASSERT_TRUE(fuel->fuelIsEmpty());
        // The refused case leaves this panel open, so it is closed before each purchase to make
        // the check below speak for the current one.
        insufficient->SetActive(false);
        SaveData::Instance->coins = c.cash;

        // Pressing the real button also proves that the tank has connected its refill to it.
        ASSERT_TRUE(fuel->cashButton->Press());
        EXPECT_FLOAT_EQ(SaveData::Instance->coins, c.cashAfter);
        EXPECT_EQ(insufficient->activeSelf(), !c.refilled);
        EXPECT_EQ(fuel->fuelIsEmpty(), !c.refilled);
        EXPECT_FLOAT_EQ(fuel->currentFuel, c.refilled ? 100.0f : 0.0f);
    }
}

TEST_F(FuelManagerTest, AdRefillWithoutAnAdToShowStillRefillsButNeedsTheNetwork) {
    fuel->currentFuel = 0.1f;
    Drive();
    RunFor(0.5f);
    // Offline, the press is accepted but does nothing: the tank stays empty, and the missing log
    // line shows that no ad was even tried.
    Device::SetNetworkReachable(false);
    ASSERT_TRUE(fuel->adButton->Press());
    EXPECT_TRUE(fuel->fuelIsEmpty());
    EXPECT_FALSE(Logged("Interstitial skipped"));

    Device::SetNetworkReachable(true);
    ASSERT_TRUE(fuel->adButton->Press());
    // Online with no ad to show, the skipped ad still counts and the player gets the full tank.
    EXPECT_FALSE(fuel->fuelIsEmpty());
    EXPECT_FLOAT_EQ(fuel->currentFuel, 100.0f);
    EXPECT_TRUE(Logged("Interstitial skipped"));
}

TEST_F(FuelManagerTest, CashRefillWithoutASaveRecordLogsAndKeepsTheTankEmpty) {
    // Removed after SetUp, so the tank started normally and finds the record gone when it comes to
    // pay.
    SaveData::Instance.reset();
    fuel->currentFuel = 0.1f;
    Drive();
    RunFor(0.5f);
    fuel->RefillByCash();
    EXPECT_TRUE(fuel->fuelIsEmpty());
    EXPECT_TRUE(Logged("no save record"));
}

}  // namespace
