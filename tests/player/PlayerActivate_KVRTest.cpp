/*
 * Drives the switch between walking, the van and the motorbike in a built scene and checks each
 * side it touches: cameras, overlays, minimap, fuel, orders and sounds. Getting in or out happens
 * in two parts: the visible change comes at once under a text overlay, and control, the player
 * type and the order state follow about two seconds later. That is why many tests check right
 * after the call and again after RunFor(2.1f). StaticClass::currentcar picks the slot to enter,
 * and selectedPlayerindex holds the garage's choice; both are static and shared with the other
 * scripts.
 */
#include "PlayerSceneFixture.h"
#include "delivery/DeliverySystem_Handler.h"
#include "mission/GameManager_KVR.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/minimap/MinimapDisplay.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/BikeCamera.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/CarController.h"
#include "player/BikeControl_Handler.h"
#include "player/CarController_Handler.h"
#include "player/FuelManager.h"
#include "player/PlayerActivate_KVR.h"
#include "player/StaticClass.h"
#include "player/TpsController_Custom.h"

namespace {

using PlayerActivateTest = PlayerSceneTest;

// The camera the minimap draws from right now. Comparing it with the minimap camera found under
// the walking, van or bike camera shows that the map has followed the switch.
GameObject* MinimapSource(const PlayerActivate_KVR& player) {
    return player.minimapRadar->GetComponent<MinimapDisplay>()->sourceCamera();
}

TEST_F(PlayerActivateTest, SteeringModeButtonsMapOntoTheKitsModesAndOthersChangeNothing) {
    struct Case {
        int index;
        MobileSteering expected;
    };
    for (const Case& c : {Case{0, MobileSteering::Wheel}, Case{1, MobileSteering::Buttons},
                          Case{2, MobileSteering::Tilt}, Case{3, MobileSteering::Joystick}}) {
        // Starts from a mode other than the expected one, so a button that does nothing cannot
        // pass: index 3 expects Joystick and starts from Buttons, the others start from Joystick.
        CarController::SetMobileSteering(c.index == 3 ? MobileSteering::Buttons : MobileSteering::Joystick);
        player->ChangeControllerbtn(c.index);
        EXPECT_EQ(CarController::mobileSteering(), c.expected) << "button " << c.index;
    }
    // One past the last button and one below the first: both must leave the mode alone.
    for (int index : {4, -1}) {
        CarController::SetMobileSteering(MobileSteering::Tilt);
        player->ChangeControllerbtn(index);
        EXPECT_EQ(CarController::mobileSteering(), MobileSteering::Tilt) << "button " << index;
    }
}

TEST_F(PlayerActivateTest, TheGaragesChoiceIsPlacedAtTheMissionsSpawnPoint) {
    AddVan({10, 0, 0});
    for (int i = 0; i < 3; ++i) AddBike({-10, 0, 5.0f * i});
    struct Case {
        int index;
        GameObject* vehicle;
        GameObject* point;
        bool isVan;
    };
    // Indices 0 to 2 are the bikes, which share one spawn point; index 3 is the first van, which
    // has its own.
    const std::vector<Case> cases = {
        {0, player->allBikes[0].get(), player->specificBike_SP.get(), false},
        {1, player->allBikes[1].get(), player->specificBike_SP.get(), false},
        {2, player->allBikes[2].get(), player->specificBike_SP.get(), false},
        {3, player->allPlayers[0].get(), player->specificCar_SP.get(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Hidden and lifted to a height of 30, so being active at the spawn point can only result
        // from the call.
        c.vehicle->SetActive(false);
        c.vehicle->transform().SetPosition({0, 30, 0});
        PlayerActivate_KVR::selectedPlayerindex = c.index;
        player->ActivateSpecificPlayer();
        EXPECT_TRUE(c.vehicle->activeSelf());
        EXPECT_EQ(c.vehicle->transform().position(), c.point->transform().position());
        // Just one of the two references may be set; the other has to be cleared, or later code
        // would see a van and a bike in use together.
        EXPECT_EQ(player->currentPlayer.get(), c.isVan ? c.vehicle : nullptr);
        EXPECT_EQ(player->CurrentbikePlayer.get(), c.isVan ? nullptr : c.vehicle);
        EXPECT_EQ(StaticClass::currentcar, c.index);
    }

    // A choice no level can place would leave the rider with nothing to ride.
    for (int beyond : {5, -1}) {
        SCOPED_TRACE(beyond);
        player->allBikes[0]->SetActive(false);
        PlayerActivate_KVR::selectedPlayerindex = beyond;
        player->ActivateSpecificPlayer();
        EXPECT_EQ(StaticClass::currentcar, 0);
        // The stored choice is corrected too, not just the vehicle used now, so the bad index does
        // not return the next time it is read.
        EXPECT_EQ(PlayerActivate_KVR::selectedPlayerindex, 0);
        EXPECT_EQ(player->CurrentbikePlayer.get(), player->allBikes[0].get());
        EXPECT_TRUE(player->allBikes[0]->activeSelf());
        // The last case above left the van in use, so this shows that the fallback to bike 0
        // clears it.
        EXPECT_FALSE(player->currentPlayer);
        EXPECT_TRUE(Logged("The garage's vehicle " + std::to_string(beyond) + " is not one a level can place"));
    }
}

TEST_F(PlayerActivateTest, LevelStartParksEveryVehicleAndOpensItsGetinZoneExceptInMissionThree) {
    AddVan({10, 0, 0});
    AddVan({20, 0, 0});
    AddBike({-10, 0, 0});
    // Mission 3 is the exception: vehicles are parked as usual, but their get-in zones stay
    // closed.
    for (int mission : {0, 3}) {
        SCOPED_TRACE(mission);
        StaticClass::mission_no = mission;
        for (auto& vehicle : player->allPlayers) {
            // Everything is first put in the opposite state (in the air, engine on, under control,
            // driver shown, zone closed, marker on), so each check below needs the call to have
            // done its part.
            vehicle->transform().SetPosition({0, 40, 0});
            auto* car = vehicle->GetComponent<CarController>();
            car->StartEngine();
            car->SetCanControl(true);
            vehicle->GetComponent<CarController_Handler>()->driver->SetActive(true);
            vehicle->GetComponent<CarController_Handler>()->triggerGetin->SetActive(false);
            vehicle->GetComponent<MinimapMarker>()->SetEnabled(true);
        }
        player->allBikes[0]->GetComponent<BikeController>()->SetCanControl(true);
        bike(0).triggerGetin->SetActive(false);
        player->ActivatePlayerBus();
        player->ActivatePlayerBike();
        for (size_t i = 0; i < player->allPlayers.size(); ++i) {
            GameObject& vehicle = *player->allPlayers[i];
            auto& handler = *vehicle.GetComponent<CarController_Handler>();
            // Spawn points are matched by index, so van i belongs to spawnPositions[i].
            EXPECT_EQ(vehicle.transform().position(), player->spawnPositions[i]->transform().position());
            EXPECT_FALSE(vehicle.GetComponent<CarController>()->engineRunning());
            EXPECT_FALSE(vehicle.GetComponent<CarController>()->canControl());
            EXPECT_FALSE(vehicle.GetComponent<MinimapMarker>()->enabled());
            EXPECT_FALSE(handler.driver->activeSelf());
            EXPECT_EQ(handler.triggerGetin->activeSelf(), mission != 3);
        }
        EXPECT_FALSE(player->allBikes[0]->GetComponent<BikeController>()->canControl());
        EXPECT_EQ(bike(0).triggerGetin->activeSelf(), mission != 3);
    }
}

TEST_F(PlayerActivateTest, OnFootStartPlacesTheRiderAndHidesTheGetinButtons) {
    // Away from the origin and turned, so the rider cannot be in the right place by chance.
    player->tpsSPos->transform().SetPositionAndRotation({7, 0, 9}, EulerDegrees(0, 45, 0));
    rider->SetActive(false);
    hud->SetActive(false);
    // Switched on beforehand so that hiding it is a real change.
    player->getincarbtn->SetActive(true);
    player->ActivateTpsPlayer();
    EXPECT_TRUE(rider->activeSelf());
    EXPECT_EQ(rider->transform().position(), Vec3(7, 0, 9));
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(player->getincarbtn->activeSelf());
    EXPECT_FALSE(player->getinbikebtn->activeSelf());
    EXPECT_EQ(MinimapSource(*player), player->tpsCam->Find(PlayerActivate_KVR::kMinimapCameraName));
}

TEST_F(PlayerActivateTest, GettingIntoTheVanSwitchesAtOnceAndFinishesTwoSecondsLater) {
    AddVan({10, 0, 0});
    AddFuel();
    AddOrderCycle();
    StaticClass::currentcar = 0;
    // What follows up to the first wait is checked without running a frame, so it has to be done
    // inside the call itself.
    player->GetinCarbtn();
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(overlayText(), "Getting in Van");
    EXPECT_FALSE(rider->activeSelf());
    EXPECT_FALSE(player->tpsCam->activeInHierarchy());
    EXPECT_TRUE(player->playerCam->activeSelf());
    EXPECT_EQ(player->playerCam->GetComponent<CarCamera>()->target(),
              player->allPlayers[0]->GetComponent<CarController>());
    EXPECT_FALSE(van(0).triggerGetin->activeSelf());
    EXPECT_TRUE(van(0).driver->activeSelf());
    EXPECT_TRUE(FuelManager::instance->playerInVehicle);
    EXPECT_TRUE(FuelManager::instance->fuelBarobj->activeSelf());
    EXPECT_EQ(MinimapSource(*player), player->playerCam->Find(PlayerActivate_KVR::kMinimapCameraName));
    EXPECT_TRUE(player->allPlayers[0]->GetComponent<MinimapMarker>()->enabled());
    EXPECT_EQ(player->allPlayers[0]->GetComponent<AudioSource>()->playCount("van_door"), 1u);
    // Still on foot as far as other scripts can tell: the type changes when the overlay closes,
    // not when the rider disappears.
    EXPECT_EQ(player->_playerType, PlayerType::Tps);

    // 1.9 s falls just short of the two-second finish, and the next 0.2 s goes past it.
    RunFor(1.9f);
    EXPECT_TRUE(overlayShown());
    EXPECT_FALSE(orders->isRidingBike);
    RunFor(0.2f);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(player->_playerType, PlayerType::Car);
    // Set for the van as well, in spite of its name: it tells the order system that the player is
    // riding.
    EXPECT_TRUE(orders->isRidingBike);
    EXPECT_TRUE(orders->deliverySystemUI->activeSelf());
    auto* car = player->allPlayers[0]->GetComponent<CarController>();
    EXPECT_TRUE(car->canControl());
    EXPECT_TRUE(car->engineRunning());
    EXPECT_TRUE(player->playerUi->activeSelf());
}

TEST_F(PlayerActivateTest, GettingOutOfTheVanPutsTheRiderAtItsDropOffPoint) {
    GameObject& vehicle = AddVan({10, 0, 0});
    AddFuel();
    AddOrderCycle();
    player->GetinCarbtn();
    RunFor(2.1f);
    // The van is moved after the player got in, so the rider has to come out at the van's present
    // place and not where it was entered.
    vehicle.transform().SetPositionAndRotation({30, 1.2f, 40}, EulerDegrees(0, 90, 0));
    Step();
    player->GetoutCarbtn();
    EXPECT_EQ(overlayText(), "Getting Out Van");
    EXPECT_TRUE(rider->activeSelf());
    EXPECT_NEAR(glm::distance(rider->transform().position(), van(0).tpsPos_Car->transform().position()), 0,
                1e-3f);
    EXPECT_FALSE(vehicle.GetComponent<CarController>()->canControl());
    EXPECT_FALSE(vehicle.GetComponent<CarController>()->engineRunning());
    EXPECT_FALSE(van(0).driver->activeSelf());
    EXPECT_TRUE(van(0).triggerGetin->activeSelf());
    EXPECT_FALSE(player->playerCam->activeSelf());
    EXPECT_FALSE(player->playerUi->activeSelf());
    EXPECT_FALSE(FuelManager::instance->playerInVehicle);
    // The walking controls wait for the overlay to close, while the van's own controls went away
    // at once.
    EXPECT_FALSE(player->tpsplayerUi->activeSelf());

    RunFor(2.1f);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(player->_playerType, PlayerType::Tps);
    EXPECT_TRUE(player->tpsplayerUi->activeSelf());
    // The van's zone opened again right where the rider stands, so the button to get back in is
    // offered.
    EXPECT_TRUE(player->getincarbtn->activeSelf());
    EXPECT_FALSE(orders->isRidingBike);
    // The van in use stays the one the next get-in replaces.
    EXPECT_EQ(player->currentPlayer.get(), &vehicle);
}

TEST_F(PlayerActivateTest, TheOrderPanelComesBackAfterGettingOutOnlyWhileAMissionRuns) {
    AddVan({10, 0, 0});
    AddOrderCycle();
    for (bool running : {false, true}) {
        SCOPED_TRACE(running);
        player->GetinCarbtn();
        RunFor(2.1f);
        // Set during the ride, so the decision about the panel has to be read when getting out,
        // not remembered from getting in.
        StaticClass::missionStarted = running;
        player->GetoutCarbtn();
        RunFor(2.1f);
        EXPECT_EQ(orders->deliverySystemUI->activeSelf(), running);
    }
}

TEST_F(PlayerActivateTest, GettingOnAndOffTheMotorbike) {
    GameObject& vehicle = AddBike({-10, 0, 0});
    AddFuel();
    AddOrderCycle();
    StaticClass::currentcar = 0;
    player->GetinBike();
    // Vans and bikes use overlay texts of their own, so the text also shows which of the two
    // sequences is running.
    EXPECT_EQ(overlayText(), "Getting On Bike");
    EXPECT_EQ(player->CurrentbikePlayer.get(), &vehicle);
    EXPECT_TRUE(vehicle.GetComponent<Rigidbody>()->isKinematic)
        << "parked while the rider climbs on: nobody holds it up yet";
    EXPECT_TRUE(player->bike_Cam->activeSelf());
    EXPECT_TRUE(player->bikeplayerUi->activeSelf());
    EXPECT_TRUE(bike(0).bikeallSounds->activeSelf());
    EXPECT_FALSE(bike(0).triggerGetin->activeSelf());
    EXPECT_EQ(MinimapSource(*player), player->bike_Cam->Find(PlayerActivate_KVR::kMinimapCameraName));

    RunFor(2.1f);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(player->_playerType, PlayerType::Bike);
    EXPECT_TRUE(vehicle.GetComponent<BikeController>()->canControl());
    EXPECT_FALSE(vehicle.GetComponent<Rigidbody>()->isKinematic) << "let loose as the rider takes it";
    auto* follow = player->bike_Cam->GetComponent<BikeCamera>();
    // The follow camera needs both the bike and the figure on it; the figure is the bike's own
    // driver, not the walking rider, who is hidden.
    EXPECT_EQ(follow->target(), vehicle.GetComponent<BikeController>());
    EXPECT_EQ(follow->rider(), bike(0).driver.get());
    EXPECT_EQ(bike(0).enginestart->playCount("bike_start"), 1u);
    EXPECT_TRUE(orders->isRidingBike);

    player->GetoutBikebtn();
    EXPECT_EQ(overlayText(), "Getting off Bike");
    // The body is frozen again at once, because without a rider nothing keeps the bike upright.
    EXPECT_TRUE(vehicle.GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(vehicle.GetComponent<BikeController>()->canControl());
    EXPECT_TRUE(rider->activeSelf());
    EXPECT_NEAR(glm::distance(rider->transform().position(), bike(0).tpsPos_Car->transform().position()), 0,
                1e-3f);
    EXPECT_FALSE(player->bikeplayerUi->activeSelf());
    EXPECT_TRUE(bike(0).triggerGetin->activeSelf());
    RunFor(2.1f);
    EXPECT_EQ(player->_playerType, PlayerType::Tps);
    // The bike's sounds stop at the end of the sequence, not at its start.
    EXPECT_FALSE(bike(0).bikeallSounds->activeSelf());
    EXPECT_TRUE(player->getinbikebtn->activeSelf());
    EXPECT_FALSE(orders->isRidingBike);
}

TEST_F(PlayerActivateTest, ThePickupCutSceneIsOfferedOncePerLevelAndNeverWhenAlreadyInTheVan) {
    AddVan({10, 0, 0});
    AddLevel(1);
    // The accepted order is what makes the pickup scene due on this ride.
    AddOrderCycle().orderAccepted = true;
    player->GetinCarbtn();
    RunFor(2.1f);
    EXPECT_TRUE(player->pickedOnce);
    EXPECT_EQ(CutScenePlays(), 1);
    // Gives the scene time to run before the player gets out again.
    RunFor(3.0f);

    player->GetoutCarbtn();
    RunFor(2.1f);
    player->GetinCarbtn();
    RunFor(5.0f);
    // The order is still accepted on the second ride, so it is pickedOnce that keeps the count at
    // one.
    EXPECT_EQ(CutScenePlays(), 1);
}

TEST_F(PlayerActivateTest, AlreadyInTheVanNoPickupCutSceneIsOffered) {
    AddVan({10, 0, 0});
    AddLevel(1);
    AddOrderCycle().orderAccepted = true;
    // Makes the switch believe that the player is already in the van. The order is accepted as in
    // the test above, so the player type alone makes the difference.
    player->_playerType = PlayerType::Car;
    player->GetinCarbtn();
    RunFor(5.0f);
    // The flag stays clear as well, so a skipped scene does not use up the one chance of the
    // level.
    EXPECT_FALSE(player->pickedOnce);
    EXPECT_EQ(CutScenePlays(), 0);
}

TEST_F(PlayerActivateTest, AParcelStowedInTheVanPlaysTheDropCutSceneOnce) {
    AddVan({10, 0, 0});
    AddLevel(1);
    AddOrderCycle();
    // No order is marked as accepted here, so the scene counted below is the one for dropping the
    // parcel, not the pickup.
    van(0).havingParcel = true;
    player->GetinCarbtn();
    RunFor(2.1f);
    EXPECT_TRUE(player->dropedOnce);
    EXPECT_EQ(CutScenePlays(), 1);
    RunFor(3.0f);
    player->GetoutCarbtn();
    RunFor(2.1f);
    player->GetinCarbtn();
    RunFor(5.0f);
    // Five seconds after the second get-in the count has not changed: dropedOnce holds it for this
    // scene as pickedOnce does for the pickup.
    EXPECT_EQ(CutScenePlays(), 1);
}

TEST_F(PlayerActivateTest, IndicatorsSwitchSidesAndEitherOffButtonTurnsThemOff) {
    AddVan({10, 0, 0});
    auto* car = player->allPlayers[0]->GetComponent<CarController>();
    // The indicator buttons act on the kit's active vehicle, not on the van in currentPlayer, so
    // it has to be set here.
    CarController::SetActivePlayerVehicle(car);
    player->ActviateRightIndi();
    EXPECT_EQ(car->indicatorMode, IndicatorMode::Right);
    player->ActviateLeftIndi();
    EXPECT_EQ(car->indicatorMode, IndicatorMode::Left);
    // The left indicator is on and the right off button clears it; below it is the other way
    // round. Off means both sides, whichever button is used.
    player->DisableRghtIndi();
    EXPECT_EQ(car->indicatorMode, IndicatorMode::Off);
    player->ActviateRightIndi();
    player->DisableLeftIndi();
    EXPECT_EQ(car->indicatorMode, IndicatorMode::Off);

    // With no active vehicle the press must do nothing, and the van used before keeps its
    // indicators off.
    CarController::SetActivePlayerVehicle(nullptr);
    player->ActviateLeftIndi();
    EXPECT_EQ(car->indicatorMode, IndicatorMode::Off);
}

TEST_F(PlayerActivateTest, SeatbeltFirstFastensThenUnfastensWithTheChimeAndBlink) {
    // One button toggles the belt, and the first press fastens it because the player starts
    // without it. Presses one and three fasten and are silent; the second unfastens and brings the
    // chime and the blink.
    player->Seatbeltbtn();
    EXPECT_TRUE(player->seatbeltnoti->activeSelf());
    EXPECT_EQ(player->seat_statement->text, "Seatbelt fastened");
    EXPECT_FALSE(seatbeltChime->isPlaying());
    EXPECT_FALSE(player->seatbeltanim->enabled());

    player->Seatbeltbtn();
    EXPECT_EQ(player->seat_statement->text, "Seatbelt Unfastened");
    EXPECT_TRUE(seatbeltChime->isPlaying());
    EXPECT_TRUE(player->seatbeltanim->enabled());

    player->Seatbeltbtn();
    EXPECT_EQ(player->seat_statement->text, "Seatbelt fastened");
    EXPECT_FALSE(seatbeltChime->isPlaying());
}

TEST_F(PlayerActivateTest, PedalDragSirenAndEngineActOnTheVanInUse) {
    GameObject& vehicle = AddVan({10, 0, 0});
    // Set directly without a get-in, since these buttons need just a van in use and not the whole
    // sequence.
    player->currentPlayer = &vehicle;
    auto* body = vehicle.GetComponent<Rigidbody>();
    // Holding the pedal nearly removes the drag so that the van can pick up speed; letting go
    // raises it to 1, which slows the van down.
    player->RacePointerDown();
    EXPECT_FLOAT_EQ(body->drag, 0.01f);
    player->RacePointerUP();
    EXPECT_FLOAT_EQ(body->drag, 1.0f);

    // The argument works the other way round from what one might expect: false switches the siren
    // on and true switches it off.
    player->ActivateSiren(false);
    EXPECT_TRUE(van(0).sirenobj->activeSelf());
    player->ActivateSiren(true);
    EXPECT_FALSE(van(0).sirenobj->activeSelf());

    player->EngineStart();
    EXPECT_TRUE(vehicle.GetComponent<CarController>()->engineRunning());
}

TEST_F(PlayerActivateTest, TheGarageChoiceIsCopiedAtLevelStartAndTheTryButtonRestartsWithAnother) {
    PlayerActivate_KVR::selectedPlayerindex = 2;
    // A second switch in the same scene: its first frame copies the garage's choice into
    // StaticClass, but it must not take over the shared instance.
    auto& other = Make("OtherControl").AddComponent<PlayerActivate_KVR>();
    Step();
    EXPECT_EQ(StaticClass::selectedCar, 2);
    EXPECT_NE(PlayerActivate_KVR::instance.get(), &other) << "the first switch in the scene stays the one";

    GameObject& loading = Make("LoadingGameplay");
    loading.SetActive(false);
    manager->loading_GP = &loading;
    StaticClass::missionStarted = true;
    // The restart writes the new choice to both places, clears the running mission and shows the
    // loading screen, so the next level starts with vehicle 3.
    player->TempActivator(3);
    EXPECT_EQ(PlayerActivate_KVR::selectedPlayerindex, 3);
    EXPECT_EQ(StaticClass::selectedCar, 3);
    EXPECT_FALSE(StaticClass::missionStarted);
    EXPECT_TRUE(loading.activeSelf());
}

TEST_F(PlayerActivateTest, LaterOnTheResetOfferFailsTheLevelAndClosesTheOffer) {
    GameObject& offer = Make("ResetBusPanel");
    manager->resetbusPanel = &offer;
    player->Laterbtn();
    EXPECT_FALSE(offer.activeSelf());
    // The fail sound plays at once, while the fail panel is checked after 2.1 s to leave room for
    // its delay.
    EXPECT_EQ(EffectPlays("fail"), 1u);
    RunFor(2.1f);
    EXPECT_TRUE(manager->failPanel->activeSelf());
}

TEST_F(PlayerActivateTest, AGetinWithNoVehicleInTheSlotIsLoggedAndChangesNothing) {
    AddVan({10, 0, 0});
    // There is one van, in slot 0, and no bike, so slot 4 is beyond both lists.
    StaticClass::currentcar = 4;
    player->GetinCarbtn();
    player->GetinBike();
    // Longer than the two-second sequence, so a delayed finish started by mistake would show up in
    // the checks below.
    RunFor(2.5f);
    EXPECT_TRUE(Logged("no van in slot 4"));
    EXPECT_TRUE(Logged("no motorbike in slot 4"));
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(rider->activeSelf());
    EXPECT_EQ(player->_playerType, PlayerType::Tps);
}

}  // namespace
