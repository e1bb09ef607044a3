/*
 * Runs the delivery rig on a hand-made scene and checks that it wires phone, order panel, stops,
 * vehicles, minimap route and reward text to one another. SetUp fills a GameplayBuild with what
 * the rig reads, BuildRig runs it, and the tests then go through the fields the rig has written
 * back or through object paths. SetUp leaves the engine's build phase open, so each test has to
 * call BuildRig, after any change it makes to the inputs.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "content/DeliveryRig.h"
#include "content/GameplayBuild.h"
#include "core/SaveData.h"
#include "delivery/AIParcelController.h"
#include "delivery/CashIncrementer.h"
#include "delivery/CoinAnimationHandler.h"
#include "delivery/DeliverySystem_Handler.h"
#include "delivery/Delivery_Destination.h"
#include "delivery/MinimmapRoute_Handler.h"
#include "delivery/PizzaBagLid.h"
#include "delivery/Player_InteractRayScript.h"
#include "delivery/VanDoor.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "platform/audio/AudioSource.h"
#include "platform/minimap/MinimapRoute.h"
#include "platform/navigation/Navigation.h"
#include "platform/roads/RoadNetwork.h"
#include "platform/roads/StreetGrid.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlayerActivate_KVR.h"
#include "player/TpsController_Custom.h"

namespace {

// What the scene builder, the mission rig and the player rig have made by the
// time the delivery rig runs: the scene root and HUD, a street grid with a
// restaurant and a customer, the controllers, one van, one motorbike and the rider.
class DeliveryRigTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        SaveData::Instance = std::make_unique<SaveData>();
        // Stays open until BuildRig calls EndBuild, so the objects made here and those the rig
        // adds belong to one build.
        Engine::Get().BeginBuild();
        GameObject& root = Make("Gameplay");
        build.root = &root;
        build.hudCanvas = &Make("Canvas", &root);
        build.hudGroup = &Make("Hud", build.hudCanvas.get());
        GameObject& city = Make("City", &root);
        build.city = &city;
        build.roads = &city.AddComponent<RoadNetwork>();
        build.roads->graph = StreetGrid{}.Build();
        // Each door point lies 6 m along x from its parking point, 47 against 41 here. The
        // matching name endings pair the two.
        Point("Restaurant_Pizza", {47, 0, 60});
        Point("Parking_Pizza", {41, 0, 60});
        Point("Customer_0", {87, 0, 46});
        Point("Parking_Customer_0", {81, 0, 46});
        Point("TpsStart", {6, 0, 8});

        build.levelScript = &Make("Level", &root).AddComponent<Level_KVR>();
        GameObject& manager = Make("GameManager", &root);
        build.gameManager = &manager.AddComponent<GameManager_KVR>();
        GameObject& completePanel = Make("CompletePanel", build.hudCanvas.get());
        build.gameManager->completePanel = &completePanel;
        build.gameManager->levelcoins_val1 = &Make("Reward", &completePanel).AddComponent<Text>();
        // The reward text sits under this panel, so it is inactive too until a test shows the
        // panel.
        completePanel.SetActive(false);

        GameObject& player = Make("Player", &root);
        build.playerActivate = &player.AddComponent<PlayerActivate_KVR>();
        build.playerActivate->allPlayers = {&Make("Van_0", &player)};
        build.playerActivate->allBikes = {&Make("Bike_0", &player)};
        GameObject& rider = Make("TpsPlayer", &player);
        rider.AddComponent<TpsController_Custom>();
        build.playerActivate->tpsPlayer = &rider;
        build.playerActivate->tpsCam = &Make("TpsCam", &player);
        build.playerActivate->tpsplayerUi = &Make("TpsUi", build.hudCanvas.get());
    }

    void Point(const std::string& name, const Vec3& at) {
        GameObject& point = Make(name, build.city.get());
        point.transform().SetPosition(at);
        // Filed under its name as well as placed in the scene, because rig and tests look points
        // up by that name.
        build.spawnPoints[name] = &point;
    }

    void BuildRig() {
        BuildDeliveryRig(build);
        Engine::Get().EndBuild();
        // One frame after the build ends, so that a test starts from a scene that has already run.
        Step();
    }

    GameObject& At(const std::string& path) {
        GameObject* found = GameObject::FindByPath(path);
        // Records the failure but lets the test run on; the root is handed back below so that
        // callers always get a valid reference.
        EXPECT_NE(found, nullptr) << path;
        return found ? *found : *build.root;
    }

    GameplayBuild build;
};

TEST_F(DeliveryRigTest, PhoneAndOrderPanelButtonsReachTheOrderCycle) {
    BuildRig();
    DeliverySystem_Handler* orders = build.deliverySystem.get();
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(DeliverySystem_Handler::instance.get(), orders);
    EXPECT_EQ(TextAt("Gameplay/Canvas/OrderPanel/Status"), "Waiting for Order");

    Press("Gameplay/Canvas/Hud/Phone");
    EXPECT_TRUE(IsActive("Gameplay/Canvas/Hud/PhonePanel"));

    // Set by hand, as nobody gets on a bike in this test. The order is then expected within the
    // 20.1 seconds that follow.
    orders->isRidingBike = true;
    RunFor(20.1f);
    EXPECT_EQ(TextAt("Gameplay/Canvas/Hud/PhonePanel/Status"), "Accept Order");
    EXPECT_TRUE(Press("Gameplay/Canvas/Hud/PhonePanel/Accept"));
    EXPECT_TRUE(orders->orderAccepted);
    // Accepting on the phone must also take away the button on the separate order panel, as both
    // show the same order.
    EXPECT_FALSE(IsActive("Gameplay/Canvas/OrderPanel/Accept"));
    EXPECT_EQ(TextAt("Gameplay/Canvas/OrderPanel/Status"), "Pickup Order from Restaurant");
}

TEST_F(DeliveryRigTest, EachRestaurantAndCustomerGetsAPersonAZoneAndAWayBack) {
    BuildRig();
    ASSERT_EQ(build.destinations.size(), 2u);
    struct Case {
        const char* point;
        const char* parking;
        bool restaurant;
    };
    for (Case c :
         {Case{"Restaurant_Pizza", "Parking_Pizza", true}, Case{"Customer_0", "Parking_Customer_0", false}}) {
        // Indexing with a name the rig did not file gives an empty entry, which the next check
        // turns into a failure.
        GameObject* root = build.destinations[c.point].get();
        ASSERT_NE(root, nullptr) << c.point;
        auto* stop = root->GetComponent<Delivery_Destination>();
        ASSERT_NE(stop, nullptr) << c.point;
        EXPECT_EQ(stop->pickupPoint, c.restaurant) << c.point;
        EXPECT_EQ(stop->deliveryPoint, !c.restaurant) << c.point;
        ASSERT_TRUE(stop->trigger) << c.point;
        EXPECT_EQ(stop->trigger->tag, "Order_Pickup");
        // Code that holds only the trigger object can find its stop by searching up through the
        // parents.
        EXPECT_EQ(stop->trigger->GetComponentInParent<Delivery_Destination>(), stop);
        ASSERT_TRUE(stop->_aiParcelController) << c.point;
        GameObject* parcel = stop->_aiParcelController->parcel.get();
        ASSERT_NE(parcel, nullptr);
        // The restaurant's person starts with the parcel in view; the customer's stays hidden, as
        // nothing has been delivered yet.
        EXPECT_EQ(parcel->activeSelf(), c.restaurant) << c.point;
        // The way back leads off the street: further from the parking point than the door is.
        Vec3 door = root->transform().position();
        Vec3 back = stop->_aiParcelController->returnPoint->transform().position();
        Vec3 street = build.spawnPoints[c.parking]->transform().position();
        // With a door 6 m from its parking point, the way back must end more than 9 m from it.
        EXPECT_GT(glm::distance(back, street), glm::distance(door, street) + 3) << c.point;
    }
    EXPECT_TRUE(Navigation::Get().loaded());
}

TEST_F(DeliveryRigTest, WorkerWalksOffOverTheNavmeshAfterTheHandOver) {
    BuildRig();
    auto* stop = build.destinations["Restaurant_Pizza"]->GetComponent<Delivery_Destination>();
    AIParcelController& worker = *stop->_aiParcelController;
    worker.GiveParcel();
    // Twelve seconds must be enough for the walk to the return point, after which the worker's
    // object is switched off.
    RunFor(12.0f);
    EXPECT_FALSE(worker.gameObject().activeSelf());
}

TEST_F(DeliveryRigTest, VansGetADoorAndBikesABagLidThatTheRidersRayCanSee) {
    BuildRig();
    GameObject& door = At("Gameplay/Player/Van_0/BackDoor");
    VanDoor* vanDoor = door.GetComponent<VanDoor>();
    ASSERT_NE(vanDoor, nullptr);
    vanDoor->Interact();
    // One entry in the history means that one Interact played exactly one sound.
    EXPECT_EQ(door.GetComponent<AudioSource>()->history().size(), 1u);
    EXPECT_NE(At("Gameplay/Player/Bike_0/BagLid").GetComponent<PizzaBagLid>(), nullptr);

    auto* ray = build.playerActivate->tpsPlayer->GetComponent<Player_InteractRayScript>();
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(Player_InteractRayScript::instance.get(), ray);
    EXPECT_EQ(ray->playerCamera.get(), build.playerActivate->tpsCam.get());
    EXPECT_TRUE(LayerMask::Contains(ray->interactLayer, door.layer));
    // The van's body is on a layer the ray ignores, so only the door counts as something to
    // interact with.
    EXPECT_FALSE(LayerMask::Contains(ray->interactLayer, build.playerActivate->allPlayers[0]->layer));
    EXPECT_FALSE(IsActive("Gameplay/Canvas/TpsUi/ActionButton"));
}

TEST_F(DeliveryRigTest, RouteHandlerIsSharedWithControlSwitchingAndTheLevelScript) {
    BuildRig();
    ASSERT_TRUE(build.minimapRoute);
    // Control switching and the level script must hold the very same handler as the build, or a
    // route set by one would not show in the other.
    EXPECT_EQ(build.playerActivate->minimapRouteHandler.get(), build.minimapRoute.get());
    EXPECT_EQ(build.levelScript->_minimapHandler.get(), build.minimapRoute.get());
    // The start is set before the line is drawn, since a route needs both of its ends.
    build.minimapRoute->SetStartingPoint(build.spawnPoints["TpsStart"].get());
    build.minimapRoute->DrawLineonMap(build.spawnPoints["Parking_Pizza"].get());
    Step();
    EXPECT_TRUE(build.minimapRoute->_minimapRoute->visible());
}

TEST_F(DeliveryRigTest, RewardTextCountsUpWhenEnabledAndTheCoinBurstPays) {
    BuildRig();
    auto* counter = build.gameManager->levelcoins_val1->GetComponent<CashIncrementer>();
    ASSERT_NE(counter, nullptr);
    // Off at first, so it cannot count before a target is set. The panel is shown, the target
    // given and only then the counter enabled.
    EXPECT_FALSE(counter->enabled());
    build.gameManager->completePanel->SetActive(true);
    counter->targetAmount = 250;
    counter->SetEnabled(true);
    RunFor(5.5f);
    EXPECT_EQ(build.gameManager->levelcoins_val1->text, "250");

    ASSERT_TRUE(build.coinBurst);
    build.coinBurst->Animate();
    RunFor(1.0f);
    // SetUp made fresh save data, so the balance here comes from the burst alone, and the cash bar
    // must show the same sum.
    EXPECT_FLOAT_EQ(SaveData::Instance->coins, 100);
    EXPECT_EQ(TextAt("Gameplay/Canvas/Hud/CashBar"), "100");
}

TEST_F(DeliveryRigTest, WithoutThePlayerRigThePhoneStillWorks) {
    // Cleared before BuildRig, because the rig reads this field while it runs. It must log what it
    // lacks and still build the phone and the orders.
    build.playerActivate = nullptr;
    BuildRig();
    EXPECT_TRUE(Logged("no control switching in the scene"));
    EXPECT_TRUE(Logged("no on-foot rider"));
    ASSERT_TRUE(build.deliverySystem);
    build.deliverySystem->isRidingBike = true;
    RunFor(20.1f);
    EXPECT_TRUE(IsActive("Gameplay/Canvas/OrderPanel/Accept"));
}

}  // namespace
