/*
 * Runs whole hand-overs with the rider, the van, the level script, the order cycle and the
 * interaction ray wired together. A press goes through CalltoOrderPickup to the stop's person, and
 * its effects are read from shared state: havingParcel on rider and van, emptyhand on the ray, the
 * order flags and the shown props. StartLevel comes before a stop is used, as it sets the item
 * type and the vehicle in use. The last test skips the stops and moves the parcel between hands
 * and van with the ray alone.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "delivery/AIParcelController.h"
#include "delivery/DeliverySystem_Handler.h"
#include "delivery/Delivery_Destination.h"
#include "delivery/Player_InteractRayScript.h"
#include "mission/Level_KVR.h"
#include "platform/animation/RigBuilder.h"
#include "platform/ui/Button.h"
#include "player/CarController_Handler.h"
#include "player/PlayerActivate_KVR.h"
#include "player/TpsController_Custom.h"

namespace {

// The rider on foot (pizza box and bag in its hands, both hidden), the van it
// came with, the level script with two stops, the order cycle with its
// hand-over button and hint, and the look-and-press ray.
class HandOverTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // One BeginBuild and EndBuild pair encloses the whole set-up, so the components can be
        // pointed at each other before they wake.
        Engine::Get().BeginBuild();
        GameObject& riderObject = Make("Rider");
        rider = &riderObject.AddComponent<TpsController_Custom>();
        rider->_rigBuilder = &riderObject.AddComponent<RigBuilder>();
        rider->_rigBuilder->layers = {{"Box", false, 1}, {"Bag", false, 1}};
        rider->_pizzaProp = &Make("PizzaBox", &riderObject);
        rider->_bagProp = &Make("Bag", &riderObject);
        rider->_pizzaProp->SetActive(false);
        rider->_bagProp->SetActive(false);

        GameObject& vanObject = Make("Van");
        van = &vanObject.AddComponent<CarController_Handler>();
        switching = &Make("PlayerActivate").AddComponent<PlayerActivate_KVR>();
        switching->tpsPlayer = &riderObject;

        script = &Make("Level").AddComponent<Level_KVR>();
        for (int i = 0; i < 2; ++i) {
            busStop stop;
            stop.busStopobj = &Make("Stop_" + std::to_string(i));
            stop.parkingPoint = &Make("Parking_" + std::to_string(i));
            levelEntry.BusStops.push_back(stop);
        }

        orders = &Make("DeliverySystem").AddComponent<DeliverySystem_Handler>();
        orders->pickupButton = &Make("PickupButton").AddComponent<Button>();
        orders->PickPizzafromVan = &Make("PickPizzafromVan");
        orders->PickPizzafromVan->SetActive(false);

        ray = &riderObject.AddComponent<Player_InteractRayScript>();
        ray->_tpsController_Custom = rider;
        Engine::Get().EndBuild();
    }

    // The level starts (which places the vehicles afresh); then the rider's van
    // is the one in use, as its get-in zone makes it.
    void StartLevel(int itemType) {
        levelEntry.item_type = itemType;
        script->allLevels = {levelEntry};
        // The list holds one level, so 0 is the only valid index. The index is static and would
        // otherwise keep whatever value was set before this test.
        Level_KVR::seletedLevelIndex = 0;
        Step();
        switching->currentPlayer = &van->gameObject();
    }

    // A stop with its person, marker and zone.
    Delivery_Destination& MakeStop(bool pickup, bool delivery) {
        // The person is given no animator, rig, parcel or agent, so these tests rely on the log
        // and on the rider's side of the exchange. initialState has to fit the direction of the
        // stop; with both flags set, pickup decides and the person starts as a giver.
        Engine::Get().BeginBuild();
        GameObject& root = Make(pickup ? "Restaurant" : "Customer");
        auto& stop = root.AddComponent<Delivery_Destination>();
        stop.pickupPoint = pickup;
        stop.deliveryPoint = delivery;
        stop.particle = &Make("Marker", &root);
        stop.trigger = &Make("Zone", &root);
        GameObject& person = Make("Person", &root);
        auto& controller = person.AddComponent<AIParcelController>();
        controller.initialState = pickup ? ParcelState::GiveParcel : ParcelState::TakeParcel;
        controller.returnPoint = &Make("Return", &root);
        stop._aiParcelController = &controller;
        Engine::Get().EndBuild();
        return stop;
    }

    void PressHandOverAt(Delivery_Destination& stop) {
        // Sets the destination directly instead of moving the rider into the zone. The button is
        // shown first so that a check can see the press hide it, and the handler is called without
        // going through the button.
        orders->_currentDestination = &stop;
        orders->pickupButton->gameObject().SetActive(true);
        orders->CalltoOrderPickup();
    }

    TpsController_Custom* rider = nullptr;
    CarController_Handler* van = nullptr;
    PlayerActivate_KVR* switching = nullptr;
    Level_KVR* script = nullptr;
    level levelEntry;
    DeliverySystem_Handler* orders = nullptr;
    Player_InteractRayScript* ray = nullptr;
};

TEST_F(HandOverTest, RestaurantGivesTheParcelAndTheLevelMovesToTheCustomer) {
    StartLevel(0);
    Delivery_Destination& restaurant = MakeStop(true, false);
    PressHandOverAt(restaurant);
    EXPECT_TRUE(Logged("AI gave parcel"));
    EXPECT_TRUE(rider->havingParcel);
    EXPECT_TRUE(rider->_pizzaProp->activeSelf());
    EXPECT_TRUE(rider->_rigBuilder->layerActive(0));
    EXPECT_FALSE(ray->emptyhand);
    EXPECT_FALSE(restaurant.particle->activeSelf());
    EXPECT_FALSE(restaurant.trigger->activeSelf());
    EXPECT_TRUE(orders->orderPickedUp);
    EXPECT_FALSE(orders->OrderCom);
    EXPECT_FALSE(orders->pickupButton->gameObject().activeSelf());
    EXPECT_FALSE(orders->PickPizzafromVan->activeSelf());
    EXPECT_EQ(script->CPCounter, 1);
}

TEST_F(HandOverTest, CustomerTakesTheParcelFromTheHandsAndTheOrderCompletes) {
    StartLevel(1);
    // Sets up what an earlier pickup would have left: the parcel in hand, the box shown and the
    // order marked as picked up.
    rider->havingParcel = true;
    rider->Hold_Pizza(true);
    orders->orderPickedUp = true;
    Delivery_Destination& customer = MakeStop(false, true);
    PressHandOverAt(customer);
    EXPECT_TRUE(Logged("AI took parcel"));
    EXPECT_FALSE(rider->havingParcel);
    // The pizza box goes, whatever item the level carries elsewhere.
    EXPECT_FALSE(rider->_pizzaProp->activeSelf());
    EXPECT_TRUE(ray->emptyhand);
    EXPECT_FALSE(customer.trigger->activeSelf());
    EXPECT_TRUE(orders->OrderCom);
    EXPECT_TRUE(orders->orderPickedUp) << "the button always ends by marking the food collected";
    EXPECT_FALSE(orders->PickPizzafromVan->activeSelf());
}

TEST_F(HandOverTest, CustomerWhileTheFoodIsStillInTheVanGetsNothingAndTheHintShows) {
    StartLevel(0);
    // A picked-up order, empty hands and a parcel in the van together mean the food was left
    // behind. The hand-over then leaves the zone active and the order open, so the stop can still
    // be used once the food is fetched.
    orders->orderPickedUp = true;
    ray->emptyhand = true;
    van->havingParcel = true;
    Delivery_Destination& customer = MakeStop(false, true);
    PressHandOverAt(customer);
    EXPECT_FALSE(Logged("AI took parcel"));
    EXPECT_TRUE(customer.trigger->activeSelf());
    EXPECT_FALSE(orders->OrderCom);
    EXPECT_TRUE(orders->PickPizzafromVan->activeSelf());
    EXPECT_TRUE(van->havingParcel);
}

TEST_F(HandOverTest, AStopThatBothGivesAndTakesDeliversAtOnce) {
    StartLevel(0);
    // The same press carries on from the pickup into the delivery: orderPickedUp is not set
    // beforehand, yet the order completes and the rider ends without the parcel the person gave.
    Delivery_Destination& both = MakeStop(true, true);
    PressHandOverAt(both);
    EXPECT_TRUE(Logged("AI gave parcel"));
    EXPECT_FALSE(rider->havingParcel);
    EXPECT_TRUE(orders->OrderCom);
}

TEST_F(HandOverTest, HandStepMovesTheParcelWithTheLevelsItem) {
    // Both props start shown, so an item the step must leave alone stays as it was.
    for (int itemType : {0, 1, 2}) {
        StartLevel(itemType);
        rider->havingParcel = true;
        ray->emptyhand = false;
        van->havingParcel = false;
        rider->_pizzaProp->SetActive(true);
        rider->_bagProp->SetActive(true);

        ray->InteractPressed();
        // The transfer comes one second after the press, so 1.1 s is enough to see it done.
        RunFor(1.1f);
        EXPECT_FALSE(rider->havingParcel) << itemType;
        EXPECT_TRUE(ray->emptyhand) << itemType;
        EXPECT_TRUE(van->havingParcel) << itemType;
        EXPECT_EQ(rider->_pizzaProp->activeSelf(), itemType != 0) << itemType;
        EXPECT_EQ(rider->_bagProp->activeSelf(), itemType != 1) << itemType;

        rider->_pizzaProp->SetActive(false);
        rider->_bagProp->SetActive(false);
        ray->InteractPressed();
        RunFor(1.1f);
        EXPECT_TRUE(rider->havingParcel) << itemType;
        EXPECT_FALSE(ray->emptyhand) << itemType;
        EXPECT_FALSE(van->havingParcel) << itemType;
        EXPECT_EQ(rider->_pizzaProp->activeSelf(), itemType == 0) << itemType;
        EXPECT_EQ(rider->_bagProp->activeSelf(), itemType == 1) << itemType;
    }
}

}  // namespace
