// Pieces of the levels a player meets on the way, in the real gameplay scene:
// the people at a stop, the arrow to the door, the speed gauge, the van's
// reset offer, the helicopter rings after a quick skip, a level's street
// dressing and the see-through doorway.
#include <string>

#include "GameplaySceneFixture.h"
#include "core/SaveData.h"
#include "delivery/AIParcelController.h"
#include "delivery/Delivery_Destination.h"
#include "mission/GameManager_KVR.h"
#include "platform/Device.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/CarController.h"
#include "player/FuelManager.h"
#include "player/PlayerActivate_KVR.h"
#include "player/SpeedBasedFill.h"
#include "player/TpsController_Custom.h"

namespace {

class LevelPiecesTest : public GameplaySceneFixture {
  protected:
    GameObject& Rider() { return *PlayerActivate_KVR::instance->tpsPlayer; }
    void PutRiderAt(const Vec3& at) {
        Rider().transform().SetPosition(at);
        RunFor(0.2f);
    }
    // The open-city level with its order accepted: the pizza place is the stop.
    Delivery_Destination& PizzaPlaceAfterAnOrder() {
        Play(0);
        Level_KVR::instance->InitializeLevel();
        Step();
        return *At("Gameplay/Levels/Level0/Objects/Stop0/Destination_Restaurant_Pizza")
                    ->GetComponent<Delivery_Destination>();
    }
    void HandOverAt(Delivery_Destination& stop) {
        PutRiderAt(stop.trigger->transform().position() - Vec3(0, 1.5f, 0));
        ASSERT_TRUE(Press("Gameplay/Canvas/PickupButton"));
    }
    // Lunch rush, in the van parked at its spawn point.
    void InTheVan() {
        Play(1);
        PutRiderAt({3.5f, 0, 13});
        ASSERT_TRUE(Press("Gameplay/Canvas/FootControls/GetInVan"));
        RunFor(2.2f);
        ASSERT_TRUE(IsActive("Gameplay/Canvas/VanControls"));
    }
};

// The worker hands the parcel over, waits 3 s, walks to the return point and
// is gone there; the stop itself is done at once.
TEST_F(LevelPiecesTest, TheWorkerStaysForTheHandOverAndWalksOffAfterIt) {
    Delivery_Destination& stop = PizzaPlaceAfterAnOrder();
    GameObject& worker = stop._aiParcelController->gameObject();
    HandOverAt(stop);
    EXPECT_FALSE(IsActive("Gameplay/Levels/Level0/Objects/Stop0")) << "the level moved on to the customer";
    RunFor(2.8f);
    EXPECT_TRUE(worker.activeInHierarchy()) << "the worker waits 3 s after the hand-over";
    const Vec3 waited = worker.transform().position();
    RunFor(1.0f);
    EXPECT_GT(glm::length(worker.transform().position() - waited), 0.3f) << "then walks";
    RunFor(8.0f);
    EXPECT_FALSE(worker.activeInHierarchy()) << "and is gone at the return point";
}

// Reaching a stop's parking point shows the arrow strip from there to the
// door; the hand-over hides it again.
TEST_F(LevelPiecesTest, TheArrowLeadsFromTheParkingPointToTheDoorUntilTheHandOver) {
    Delivery_Destination& stop = PizzaPlaceAfterAnOrder();
    auto& strip = *At("Gameplay/ArrowStrip")->GetComponent<LineRenderer>();
    EXPECT_FALSE(strip.enabled());
    const Vec3 parking = At("Gameplay/City/Points/Parking_Pizza")->transform().position();
    PutRiderAt(parking);
    ASSERT_TRUE(strip.enabled()) << "at the parking point";
    RunFor(0.1f);
    EXPECT_LT(glm::length(strip.GetPosition(0) - parking), 0.5f);
    EXPECT_LT(glm::length(strip.GetPosition(1) - stop.transform().position()), 0.5f);
    HandOverAt(stop);
    EXPECT_FALSE(strip.enabled()) << "after the hand-over";
}

// The driving overlay's gauge follows the van's speed.
TEST_F(LevelPiecesTest, TheSpeedGaugeFillsAsTheVanGathersSpeed) {
    InTheVan();
    GameObject* holder = At("Gameplay/Canvas/VanControls/SpeedGauge");
    ASSERT_NE(holder, nullptr) << "no gauge on the van's overlay";
    auto* gauge = holder->GetComponent<SpeedBasedFill>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_LT(gauge->fillImage->fillAmount(), 0.01f) << "standing";
    auto& van = *PlayerActivate_KVR::instance->currentPlayer->GetComponent<CarController>();
    van.SetThrottle(1);
    RunFor(3.0f);
    EXPECT_GT(van.speed(), 10.0f);
    EXPECT_NEAR(gauge->fillImage->fillAmount(), van.speed() / gauge->maxSpeed, 0.03f);
}

struct ResetChoice {
    std::string button;
    int garageChoice;  // -1: not a restart
    bool fails;
};

class ResetOfferTest : public LevelPiecesTest, public testing::WithParamInterface<ResetChoice> {};

// The van overlay's reset button opens the offer; each choice does what it says.
TEST_P(ResetOfferTest, EachChoiceDoesWhatItSays) {
    const ResetChoice& choice = GetParam();
    InTheVan();
    ASSERT_TRUE(Press("Gameplay/Canvas/VanControls/ResetVan"));
    ASSERT_TRUE(IsActive("Gameplay/Canvas/ResetVehiclePanel"));
    PlayerActivate_KVR::selectedPlayerindex = 7;
    const size_t loads = LogCount("Loading scene Gameplay");
    ASSERT_TRUE(Press("Gameplay/Canvas/ResetVehiclePanel/" + choice.button));
    RunFor(2.1f);
    if (choice.garageChoice >= 0) {
        EXPECT_EQ(PlayerActivate_KVR::selectedPlayerindex, choice.garageChoice);
        EXPECT_EQ(LogCount("Loading scene Gameplay"), loads + 1) << "the level starts again";
    } else {
        EXPECT_EQ(PlayerActivate_KVR::selectedPlayerindex, 7);
        EXPECT_EQ(LogCount("Loading scene Gameplay"), loads);
        EXPECT_FALSE(IsActive("Gameplay/Canvas/ResetVehiclePanel"));
    }
    EXPECT_EQ(Live(At("Gameplay/Canvas/FailPanel")), choice.fails);
}

INSTANTIATE_TEST_SUITE_P(Choices, ResetOfferTest,
                         testing::Values(ResetChoice{"RestartWithVan", 3, false},
                                         ResetChoice{"RestartOnBike", 0, false},
                                         ResetChoice{"GiveUp", -1, true}, ResetChoice{"Close", -1, false}),
                         [](const testing::TestParamInfo<ResetChoice>& info) { return info.param.button; });

// The rings come with the opening cut-scene, also when it is skipped in its
// very first frame, before a moment of it has played.
TEST_F(LevelPiecesTest, TheRingsAreUpAfterASkipInTheFirstFrame) {
    Play(4);
    RunFor(1.0f);
    EXPECT_TRUE(IsActive("Gameplay/Levels/Level4/Objects"));
    EXPECT_TRUE(IsActive("Gameplay/Levels/Level4/Objects/Rings/Ring0"));
}

// The race is a race: left alone, the rival reaches the burger place first
// and the level fails.
TEST_F(LevelPiecesTest, TheRivalWinsARaceNobodyRides) {
    Play(2);
    RunFor(30.0f);
    EXPECT_FALSE(IsActive("Gameplay/Canvas/FailNotification")) << "not there yet";
    RunFor(25.0f);
    EXPECT_TRUE(IsActive("Gameplay/Canvas/FailPanel"));
}

// Lunch rush shows its title card for a moment, dresses the office street
// once the level's objects come, and the rider goes see-through in the office
// doorway and back outside it.
TEST_F(LevelPiecesTest, LunchRushDressesItsStreetAndClearsTheDoorwayView) {
    LaunchOptions::Current().levelIndex = 1;
    ASSERT_TRUE(Scenes::LoadImmediately(kGameplayScene));
    Step();
    EXPECT_FALSE(IsActive("Gameplay/Levels/Level1/Environment")) << "during the opening";
    ASSERT_TRUE(Press("Gameplay/Levels/Level1/StartCS/Skip"));
    Step();
    EXPECT_TRUE(IsActive("Gameplay/Levels/Level1/Environment"));
    EXPECT_TRUE(IsActive("Gameplay/Canvas/LevelUi1")) << "the title card as the level begins";
    RunFor(4.1f);
    EXPECT_FALSE(Live(At("Gameplay/Canvas/LevelUi1"))) << "and not over the street for the whole level";

    auto& body = *Rider().GetComponent<SkinnedMeshRenderer>();
    const auto dressed = body.materials;
    GameObject* doorway = At("Gameplay/Levels/Level1/Objects/GhostZone0");
    ASSERT_NE(doorway, nullptr);
    PutRiderAt(doorway->transform().position());
    ASSERT_EQ(body.materials.size(), 1u);
    EXPECT_LT(body.materials[0]->color.a, 1.0f);
    PutRiderAt({110, 0, 92});
    EXPECT_EQ(body.materials, dressed);
}

// Out of fuel, offline and short of the refill's price: neither refill can be
// had, and the panel's restart is the way out of the level.
TEST_F(LevelPiecesTest, OutOfFuelOfflineWithoutTheCashTheLevelCanBeStartedAgain) {
    InTheVan();
    Device::SetNetworkReachable(false);
    SaveData::Instance->coins = 100;
    FuelManager::instance->currentFuel = 0.01f;
    RunFor(1);
    ASSERT_TRUE(IsActive("Gameplay/Canvas/RefillPanel"));
    ASSERT_TRUE(Press("Gameplay/Canvas/RefillPanel/PayCash"));
    EXPECT_EQ(FuelManager::instance->currentFuel, 0.0f) << "no refill for 100 cash";
    ASSERT_TRUE(Press("Gameplay/Canvas/RefillPanel/GiveUp"));
    EXPECT_TRUE(GameManager_KVR::instance->loading_GP->activeInHierarchy()) << "the level loads again";
}
}  // namespace
