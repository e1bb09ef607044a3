/*
 * Hands tagged zones to the contact handlers of the van, motorbike, helicopter, walking rider and
 * rival, and checks what follows for the level, the panels, the sounds and the player. Enter puts
 * the player into a form and returns its handler as a plain Component, so one loop can run the
 * same contact through several forms. The manager, the HUD and the static values live on from pass
 * to pass, so loops put them back, compare counts with those taken before the contact, and destroy
 * the old handler before the next pass.
 */
#include <functional>

#include "PlayerSceneFixture.h"
#include "delivery/DeliverySystem_Handler.h"
#include "delivery/Delivery_Destination.h"
#include "delivery/Player_InteractRayScript.h"
#include "mission/DeactivateProp.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/vehicles/BikeController.h"
#include "player/BikeControl_Handler.h"
#include "player/BikeOpponent.h"
#include "player/BikeTrigger_Handler.h"
#include "player/CarController_Handler.h"
#include "player/CarIndex_Holder.h"
#include "player/CarTrigger_Handler.h"
#include "player/HelicopTrigger_Handler.h"
#include "player/ParkingTrigger_Script.h"
#include "player/PlayerActivate_KVR.h"
#include "player/StaticClass.h"
#include "player/TpsController_Custom.h"
#include "player/TpsPlayer_TriggerHandler.h"

namespace {

enum class Form { Van, Bike, Helicopter, OnFoot };

// Labels each pass of a loop, so that a failure says which form it belongs to. The last return is
// reached only by a value outside the enum.
const char* Name(Form form) {
    switch (form) {
        case Form::Van:
            return "van";
        case Form::Bike:
            return "motorbike";
        case Form::Helicopter:
            return "helicopter";
        case Form::OnFoot:
            return "on foot";
    }
    return "?";
}

// Zones are entered by calling the form's contact handler, as a physics step
// would; one test drives a real van into a real zone.
class ContactRoutingTest : public PlayerSceneTest {
  protected:
    // The form's object and its contact handler, with the player already in it.
    Component& Enter(Form form) {
        // The player must point at the vehicle before a contact is handed over. A van goes in
        // currentPlayer with type Car; the motorbike and the helicopter share CurrentbikePlayer
        // and type Bike, and differ only in their handler. On foot nothing but the handler is
        // added.
        switch (form) {
            case Form::Van: {
                GameObject& vehicle = AddVan({10, 0, 0});
                player->currentPlayer = &vehicle;
                player->_playerType = PlayerType::Car;
                return vehicle.AddComponent<CarTrigger_Handler>();
            }
            case Form::Bike: {
                GameObject& vehicle = AddBike({-10, 0, 0});
                player->CurrentbikePlayer = &vehicle;
                player->_playerType = PlayerType::Bike;
                return vehicle.AddComponent<BikeTrigger_Handler>();
            }
            case Form::Helicopter: {
                GameObject& vehicle = AddHelicopter({0, 0, -20});
                player->CurrentbikePlayer = &vehicle;
                player->_playerType = PlayerType::Bike;
                return vehicle.AddComponent<HelicopTrigger_Handler>();
            }
            case Form::OnFoot:
                return rider->AddComponent<TpsPlayer_TriggerHandler>();
        }
        return rider->AddComponent<TpsPlayer_TriggerHandler>();
    }

    // Pass a parent when the contact is meant to hide something: the tests of coins and markers
    // look at the parent object, not at the zone itself.
    Collider& ZoneTagged(const std::string& tag, GameObject* parent = nullptr) {
        GameObject& zone = Make(tag + "Zone", parent);
        zone.tag = tag;
        auto& box = zone.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {4, 4, 4};
        return box;
    }

    // A stop marker with its parking slot.
    Collider& ParkingZone(std::function<void(ParkingTrigger_Script&)> flags) {
        // The zone hangs under a marker object, which a completed stop hides. The flags are set
        // through the callback before the zone is returned, so the handler sees them from the
        // first contact.
        GameObject& marker = Make("StopMarker");
        Collider& zone = ZoneTagged("ParkingPoint", &marker);
        auto& parking = zone.gameObject().AddComponent<ParkingTrigger_Script>();
        parking.dummyBusPos = &Make("Slot");
        parking.dummyBusPos->transform().SetPosition({12, 0, 3});
        flags(parking);
        return zone;
    }
};

TEST_F(ContactRoutingTest, TwoFailZonesInARowFailTheLevelOnceOnEveryForm) {
    for (Form form : {Form::Van, Form::Bike, Form::Helicopter, Form::OnFoot}) {
        SCOPED_TRACE(Name(form));
        // An earlier pass leaves the level failed and the HUD hidden, so both are put back.
        // Otherwise the next form would appear to have failed already.
        manager->gameFailed = false;
        effects->Stop();
        // Plays add up over the whole test, so only the difference tells what this form caused.
        const size_t failsBefore = EffectPlays("fail");
        hud->SetActive(true);
        Component& handler = Enter(form);
        Step();
        handler.OnTriggerEnter(ZoneTagged("Fail"));
        handler.OnTriggerEnter(ZoneTagged("Fail"));
        EXPECT_TRUE(manager->gameFailed);
        EXPECT_FALSE(hud->activeSelf());
        EXPECT_EQ(EffectPlays("fail") - failsBefore, 1u);
        EXPECT_TRUE(failNotice->activeSelf());
        // The notice is there at once, but the panel is only looked for after this wait.
        RunFor(2.5f);
        EXPECT_TRUE(manager->failPanel->activeSelf());
        manager->failPanel->SetActive(false);
        failNotice->SetActive(false);
        // The step after this lets the destruction take effect before the next form is entered.
        GameObject::Destroy(&handler);
        Step();
    }
}

TEST_F(ContactRoutingTest, ACoinCountsForTheVanAndTheHelicopterButNotTheMotorbike) {
    struct Case {
        Form form;
        int counted;
    };
    // Each form hides the coin and plays the sound; only the count differs.
    for (const Case& c : {Case{Form::Van, 1}, Case{Form::Bike, 0}, Case{Form::Helicopter, 1}}) {
        SCOPED_TRACE(Name(c.form));
        const int countBefore = manager->pickCount();
        const size_t cashBefore = EffectPlays("cash");
        Component& handler = Enter(c.form);
        Step();
        GameObject& coin = Make("Coin");
        // The coin is the parent of the zone, and it is the coin that must disappear.
        handler.OnTriggerEnter(ZoneTagged("Pickups", &coin));
        EXPECT_FALSE(coin.activeSelf());
        EXPECT_EQ(EffectPlays("cash") - cashBefore, 1u);
        EXPECT_EQ(manager->pickCount() - countBefore, c.counted);
        GameObject::Destroy(&handler);
        Step();
    }
}

TEST_F(ContactRoutingTest, AStopMarkedCompleteAndNextCompletesAndStaysAtItsStop) {
    for (Form form : {Form::Van, Form::Bike, Form::Helicopter, Form::OnFoot}) {
        SCOPED_TRACE(Name(form));
        AddLevel(2);
        // The pass before has turned the confetti on, so it must be off again for the check below
        // to mean anything.
        confetti->SetActive(false);
        Component& handler = Enter(form);
        Step();
        Collider& zone = ParkingZone([](ParkingTrigger_Script& p) {
            p.isComplete = true;
            p.nextCP = true;
        });
        handler.OnTriggerEnter(zone);
        EXPECT_FALSE(zone.gameObject().parent()->activeSelf());
        EXPECT_FALSE(hud->activeSelf());
        RunFor(3.1f);
        EXPECT_TRUE(confetti->activeSelf());
        // Both flags are set, and completing wins: the stop counter stays at 0 instead of moving
        // on.
        EXPECT_EQ(levelScript->CPCounter, 0);
        GameObject::Destroy(&handler);
        // Each pass adds a level of its own, so this one goes before the next is made.
        GameObject::Destroy(&levelScript->gameObject());
        Step();
    }
}

// The van starts at x = 10, z = 0 and the slot is at x = 12, z = 3, so it has to move both
// sideways and forwards to arrive.
TEST_F(ContactRoutingTest, TheVanGlidesIntoTheSlotAndGetsOutAtAGetoutStop) {
    AddLevel(2);
    AddOrderCycle();
    auto& handler = static_cast<CarTrigger_Handler&>(Enter(Form::Van));
    player->GetinCarbtn();
    // Getting in takes time. The zone is entered only once the player counts as driving, which the
    // next line insists on.
    RunFor(2.1f);
    ASSERT_EQ(player->_playerType, PlayerType::Car);
    van(0).parkingSpeed = 2;
    Collider& zone = ParkingZone([](ParkingTrigger_Script& p) { p.parkCar_Getout = true; });
    handler.OnTriggerEnter(zone);
    EXPECT_EQ(overlayText(), "Getting Out Van");
    // The stop counts as reached straight away, before the van has come to rest in its slot, and
    // without nextCP being set.
    EXPECT_EQ(levelScript->CPCounter, 1);
    // The high drag holds the van back while it glides in; at the end of the test it must be down
    // to 0.01 again, or the van would stay sluggish for the next drive.
    EXPECT_FLOAT_EQ(van(0)._rigid->drag, 5.0f);
    RunFor(2.2f);
    EXPECT_EQ(player->_playerType, PlayerType::Tps);
    const Vec3 parked = player->allPlayers[0]->transform().position();
    EXPECT_NEAR(parked.x, 12, 0.3f);
    EXPECT_NEAR(parked.z, 3, 0.3f);
    EXPECT_FLOAT_EQ(van(0)._rigid->drag, 0.01f);
}

TEST_F(ContactRoutingTest, AParkingZoneWithoutItsScriptIsReportedAndIgnored) {
    AddLevel(2);
    Component& handler = Enter(Form::Van);
    Step();
    GameObject& marker = Make("StopMarker");
    // Neither the marker nor the HUD may change, so the player can carry on after the report.
    handler.OnTriggerEnter(ZoneTagged("ParkingPoint", &marker));
    EXPECT_TRUE(Logged("ParkingPoint without ParkingTrigger_Script"));
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_TRUE(hud->activeSelf());
}

TEST_F(ContactRoutingTest, WalkingIntoAVansZoneSelectsItButOffersNoButtonWithAParcelInHand) {
    GameObject& vehicle = AddVan({10, 0, 0});
    AddVan({20, 0, 0});
    auto& handler = rider->AddComponent<TpsPlayer_TriggerHandler>();
    Step();
    Collider& zone = *van(0).triggerGetin->GetComponent<Collider>();
    van(0).triggerGetin->SetActive(true);
    zone.GetComponent<CarIndex_Holder>()->carindex = 0;

    riderControl->havingParcel = true;
    // Starts on the other van, so that the change to 0 shows the zone really made the choice. That
    // happens even with a parcel in hand; only the button is held back.
    StaticClass::currentcar = 1;
    handler.OnTriggerEnter(zone);
    EXPECT_EQ(StaticClass::currentcar, 0);
    EXPECT_EQ(player->currentPlayer.get(), &vehicle);
    EXPECT_FALSE(player->getincarbtn->activeSelf());

    riderControl->havingParcel = false;
    handler.OnTriggerEnter(zone);
    EXPECT_TRUE(player->getincarbtn->activeSelf());
    handler.OnTriggerExit(zone);
    EXPECT_FALSE(player->getincarbtn->activeSelf());
}

TEST_F(ContactRoutingTest, AMotorbikesZoneOffersItsButtonUntilTheRiderLeaves) {
    AddBike({-10, 0, 0});
    AddBike({-20, 0, 0});
    auto& handler = rider->AddComponent<TpsPlayer_TriggerHandler>();
    Step();
    // The second motorbike is used so that its index, 1, differs from a default of 0. Vans and
    // motorbikes share the same currentcar value.
    Collider& zone = *bike(1).triggerGetin->GetComponent<Collider>();
    handler.OnTriggerEnter(zone);
    EXPECT_EQ(StaticClass::currentcar, 1);
    EXPECT_TRUE(player->getinbikebtn->activeSelf());
    handler.OnTriggerExit(zone);
    EXPECT_FALSE(player->getinbikebtn->activeSelf());
}

// The parcel stowed in the vehicle or taken out again while the rider stands in its zone: the
// button follows as it would on walking in, so the rider need not step out and back to ride.
TEST_F(ContactRoutingTest, AParcelMovedWhileStandingInAVehiclesZoneShowsOrHidesItsButton) {
    AddVan({10, 0, 0});
    AddBike({-10, 0, 0});
    auto& handler = rider->AddComponent<TpsPlayer_TriggerHandler>();
    auto& hands = Make("Ray").AddComponent<Player_InteractRayScript>();
    hands._tpsController_Custom = riderControl;
    Step();
    struct Case {
        const char* vehicle;
        Ref<GameObject> zone;
        Ref<GameObject> button;
    };
    const Case cases[] = {{"van", van(0).triggerGetin, player->getincarbtn},
                          {"motorbike", bike(0).triggerGetin, player->getinbikebtn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vehicle);
        c.zone->SetActive(true);
        Collider& zone = *c.zone->GetComponent<Collider>();
        // The two flags are set as a pair, as they would be with a parcel in hand: one belongs to
        // the rider, the other to the hands. The pass before ends with the parcel stowed, so they
        // are set anew each time.
        riderControl->havingParcel = true;
        hands.emptyhand = false;
        handler.OnTriggerEnter(zone);
        RunFor(0.1f);
        EXPECT_FALSE(c.button->activeSelf()) << "walked in with the parcel in hand";
        // The same press works both ways: it stows a parcel in hand, and takes it out again when
        // the hands are empty. The wait after it gives the move time to finish.
        hands.InteractPressed();
        RunFor(1.1f);
        ASSERT_FALSE(riderControl->havingParcel);
        EXPECT_TRUE(c.button->activeSelf()) << "the parcel is stowed";
        hands.InteractPressed();
        RunFor(1.1f);
        ASSERT_TRUE(riderControl->havingParcel);
        EXPECT_FALSE(c.button->activeSelf()) << "the parcel is in hand again";
        // The rider leaves before the last press, so stowing the parcel must no longer bring the
        // button up.
        handler.OnTriggerExit(zone);
        hands.InteractPressed();
        RunFor(1.1f);
        EXPECT_FALSE(c.button->activeSelf()) << "stowed after the rider walked away";
    }
}

TEST_F(ContactRoutingTest, LeavingAnOrderPickupZoneAlwaysHidesThePickupButton) {
    AddLevel(2);
    AddOrderCycle();
    auto& handler = rider->AddComponent<TpsPlayer_TriggerHandler>();
    Step();
    // An ordinary stop offers the button and becomes the current destination. One marked
    // justNextPoint does neither and just moves the level on by one stop.
    for (bool justNext : {false, true}) {
        SCOPED_TRACE(justNext);
        GameObject& stop = Make("Stop");
        auto& destination = stop.AddComponent<Delivery_Destination>();
        destination.justNextPoint = justNext;
        Collider& zone = ZoneTagged("Order_Pickup", &stop);
        const int stopBefore = levelScript->CPCounter;
        handler.OnTriggerEnter(zone);
        EXPECT_EQ(orders->pickupButton->gameObject().activeSelf(), !justNext);
        EXPECT_EQ(orders->_currentDestination.get(), justNext ? nullptr : &destination);
        EXPECT_EQ(levelScript->CPCounter - stopBefore, justNext ? 1 : 0);
        // Shown by hand because a justNextPoint stop never offers it; without this the check after
        // leaving would pass with nothing to hide.
        orders->pickupButton->gameObject().SetActive(true);
        handler.OnTriggerExit(zone);
        EXPECT_FALSE(orders->pickupButton->gameObject().activeSelf());
        // Cleared so that the second pass, which expects no destination, does not find the one
        // from the first.
        orders->_currentDestination.reset();
    }
}

TEST_F(ContactRoutingTest, OnlyTheVanKnocksAPropOver) {
    for (Form form : {Form::Van, Form::Bike, Form::OnFoot}) {
        SCOPED_TRACE(Name(form));
        Component& handler = Enter(form);
        Step();
        Collider& prop = ZoneTagged("Prop");
        const size_t polesBefore = EffectPlays("pole");
        handler.OnTriggerEnter(prop);
        const bool knocked = form == Form::Van;
        // A knocked prop gains a body and a DeactivateProp and turns from trigger to solid. For
        // the other forms it stays a trigger with neither of them.
        EXPECT_EQ(prop.GetComponent<Rigidbody>() != nullptr, knocked);
        EXPECT_EQ(prop.GetComponent<DeactivateProp>() != nullptr, knocked);
        EXPECT_EQ(prop.isTrigger, !knocked);
        EXPECT_EQ(EffectPlays("pole") - polesBefore, knocked ? 1u : 0u);
        if (knocked) {
            RunFor(0.5f);
            // The prop must really be moving, not merely have been given a body.
            EXPECT_GT(glm::length(prop.GetComponent<Rigidbody>()->velocity()), 0.0f);
        }
        GameObject::Destroy(&handler);
        GameObject::Destroy(&prop.gameObject());
        Step();
    }
}

TEST_F(ContactRoutingTest, AMissionMarkerOffersItsMissionAndStopsTheVehicle) {
    for (Form form : {Form::Van, Form::Bike, Form::Helicopter, Form::OnFoot}) {
        SCOPED_TRACE(Name(form));
        startMissionPanel->SetActive(false);
        hud->SetActive(true);
        Component& handler = Enter(form);
        Step();
        GameObject& marker = Make("Marker");
        Collider& zone = ZoneTagged("Mission_Trigger", &marker);
        // On a mission marker the carindex field carries the number of the mission, not of a
        // vehicle.
        zone.gameObject().AddComponent<CarIndex_Holder>().carindex = 4;
        handler.OnTriggerEnter(zone);
        EXPECT_EQ(StaticClass::mission_no, 4);
        EXPECT_TRUE(startMissionPanel->activeSelf());
        EXPECT_FALSE(hud->activeSelf());
        EXPECT_FALSE(marker.activeSelf());
        // Back to 0, so that the 4 seen in the next pass has to be written by that form.
        StaticClass::mission_no = 0;
        GameObject::Destroy(&handler);
        Step();
    }
}

TEST_F(ContactRoutingTest, AMissionMarkerWithoutItsNumberIsReportedAndIgnored) {
    Component& handler = Enter(Form::OnFoot);
    Step();
    GameObject& marker = Make("Marker");
    handler.OnTriggerEnter(ZoneTagged("Mission_Trigger", &marker));
    EXPECT_TRUE(Logged("has no CarIndex_Holder"));
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_FALSE(startMissionPanel->activeSelf());
}

TEST_F(ContactRoutingTest, TheEndOfAChaseSendsEveryMotorbikeBackToItsSpawn) {
    AddLevel(2);
    auto& handler = static_cast<BikeTrigger_Handler&>(Enter(Form::Bike));
    GameObject& other = AddBike({-20, 0, 0});
    Step();
    // Moved off its spawn first, so that coming back can be seen. The other motorbike is given
    // control for the same reason: losing it must be a change.
    player->allBikes[0]->transform().SetPosition({60, 1, 60});
    other.GetComponent<BikeController>()->SetCanControl(true);
    player->bikeplayerUi->SetActive(true);
    handler.OnTriggerEnter(ZoneTagged("CarChase"));
    EXPECT_EQ(levelScript->CPCounter, 1);
    EXPECT_EQ(player->allBikes[0]->transform().position(),
              player->bikespawnPositions[0]->transform().position());
    EXPECT_FALSE(other.GetComponent<BikeController>()->canControl());
    // The chase ends with the player's controls switched from riding to walking.
    EXPECT_FALSE(player->bikeplayerUi->activeSelf());
    EXPECT_TRUE(player->tpsplayerUi->activeSelf());
}

TEST_F(ContactRoutingTest, TheRivalReachingTheStopFirstFailsTheLevel) {
    auto& rival = Make("Rival").AddComponent<BikeOpponent>();
    Step();
    rival.OnTriggerEnter(ZoneTagged("Getin"));
    EXPECT_EQ(EffectPlays("fail"), 0u);
    // No flag is set on this stop: for the rival, reaching it is enough to fail the level, while
    // the Getin zone before it does nothing.
    rival.OnTriggerEnter(ParkingZone([](ParkingTrigger_Script&) {}));
    EXPECT_EQ(EffectPlays("fail"), 1u);
}

TEST_F(ContactRoutingTest, AVanDrivenIntoARealZoneReachesItsHandlerThroughThePhysicsStep) {
    GameObject& vehicle = AddVan({0, 0, 0});
    vehicle.AddComponent<CarTrigger_Handler>();
    player->currentPlayer = &vehicle;
    Collider& fail = ZoneTagged("Fail");
    // The zone is 4 units deep, so its near side is at z = 10, clear of the van at the start. At
    // 15 units a second the van has about 22 units of travel in 1.5 s, enough to reach it with
    // some lost to drag.
    fail.transform().SetPosition({0, 1, 12});
    // Standing still for a while first shows that the level does not fail before the van is
    // driven.
    RunFor(0.5f);
    ASSERT_FALSE(manager->gameFailed);
    vehicle.GetComponent<Rigidbody>()->SetVelocity({0, 0, 15});
    RunFor(1.5f);
    EXPECT_TRUE(manager->gameFailed);
    EXPECT_EQ(EffectPlays("fail"), 1u);
}

}  // namespace
