/*
 * Builds the player rig through the same two build calls a scene would need, then drives it by its
 * own buttons, zones and inputs. The named points are laid first, the rig is built and finished on
 * them, and the tests then activate the rider, vans or bikes they want. Getting in or out takes
 * time, so the player type and overlays are read only after running about two seconds. Vehicle
 * slots are shared by index between the player's lists, the zones and StaticClass::currentcar.
 */
#include "GameTest.h"
#include "content/GameplayBuild.h"
#include "content/PlayerRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/CarController.h"
#include "player/BikeControl_Handler.h"
#include "player/CarController_Handler.h"
#include "player/CarIndex_Holder.h"
#include "player/CarTrigger_Handler.h"
#include "player/FuelManager.h"
#include "player/HelicopterFlight.h"
#include "player/ParkingTrigger_Script.h"
#include "player/PlayerActivate_KVR.h"
#include "player/StaticClass.h"
#include "player/TpsController_Custom.h"

namespace {

// The player rig on a bare floor with the city's named points, without the
// mission and delivery rigs: what the rig itself makes must hang together.
class PlayerRigTest : public GameTest {
  protected:
    // The order matters: the root and canvas exist before anything is parented to them, the points
    // are registered before BuildPlayerRig, and FinishPlayerRig follows it. All of it lies between
    // BeginBuild and EndBuild, and only then is a frame stepped.
    void SetUp() override {
        GameTest::SetUp();
        Engine::Get().BeginBuild();
        build.root = &Make("Gameplay");
        build.hudCanvas = &Make("Canvas", build.root.get());
        build.hudGroup = &Make("Hud", build.hudCanvas.get());
        auto& floor = Make("Floor", build.root.get());
        floor.layer = 8;
        auto& box = floor.AddComponent<BoxCollider>();
        box.size = {400, 1, 400};
        // The slab is 1 m thick, so a centre at -0.5 puts its top at y = 0, the height of the
        // named points.
        box.center = {0, -0.5f, 0};
        auto& points = Make("Points", build.root.get());
        auto point = [&](const std::string& name, Vec3 at) {
            auto& marker = Make(name, &points);
            marker.transform().SetPosition(at);
            // The name is the key in spawnPoints, so a point spelled differently from what the rig
            // asks for would not be found under it.
            build.spawnPoints[name] = &marker;
        };
        point("TpsStart", {6, 0, 8});
        point("VanSpawn_0", {3, 0, 16});
        point("VanSpawn_1", {43, 0, 16});
        point("BikeSpawn_0", {-3, 0, 18});
        point("BikeSpawn_1", {-3, 0, 24});
        point("BikeSpawn_2", {37, 0, 24});
        point("HeliPad", {20, 0, -14});
        point("SpecificCar", {3, 0, 30});
        point("SpecificBike", {-3, 0, 30});
        BuildPlayerRig(build);
        FinishPlayerRig(build);
        Engine::Get().EndBuild();
        player = build.playerActivate.get();
        Step();
    }
    GameObject* At(const std::string& path) const { return GameObject::FindByPath(path); }

    GameplayBuild build;
    PlayerActivate_KVR* player = nullptr;
};

TEST_F(PlayerRigTest, EverySlotHasItsVehicleSpawnAndNumberedGetinZone) {
    ASSERT_NE(player, nullptr);
    player->ActivatePlayerBus();
    Step();
    ASSERT_EQ(player->allPlayers.size(), 2u);
    ASSERT_EQ(player->spawnPositions.size(), 2u);
    ASSERT_EQ(player->allBikes.size(), 4u) << "three motorbikes and the helicopter";
    ASSERT_EQ(player->bikespawnPositions.size(), 4u);
    EXPECT_EQ(player->allBikes[3]->name, "Helicopter");
    for (size_t i = 0; i < player->allPlayers.size(); ++i) {
        auto* handler = player->allPlayers[i]->GetComponent<CarController_Handler>();
        ASSERT_NE(handler, nullptr);
        GameObject& zone = *handler->triggerGetin;
        EXPECT_EQ(zone.tag, "Getin");
        EXPECT_EQ(zone.GetComponent<CarIndex_Holder>()->carindex, static_cast<int>(i));
        // The zone sits two levels below its vehicle, so it travels with the van; the index on it
        // must match the van's slot.
        EXPECT_EQ(zone.parent()->parent(), player->allPlayers[i].get());
        EXPECT_TRUE(handler->tpsPos_Car && handler->driver && handler->sirenobj && handler->CutScene);
        EXPECT_EQ(handler->audioSources.get(), player->allPlayers[i]->Find("All Audio Sources"));
    }
    EXPECT_EQ(player->allBikes[1]->GetComponent<BikeControl_Handler>()->triggerGetin->tag, "GetinBike");
    // The list holds the addresses of the handles, so the loop looks at the player's own fields;
    // one left unset by the build fails here.
    for (auto* field :
         {&player->playerCam, &player->tpsCam, &player->CS_Cam, &player->bike_Cam, &player->tpsPlayer,
          &player->playerUi, &player->tpsplayerUi, &player->bikeplayerUi, &player->getincarbtn,
          &player->getoutcarbtn, &player->getinbikebtn, &player->getoutbikebtn, &player->seatbeltnoti,
          &player->minimapRadar, &player->tpsSPos, &player->specificCar_SP, &player->specificBike_SP})
        EXPECT_TRUE(*field);
    EXPECT_EQ(player->OtherUi.size(), 1u);
}

TEST_F(PlayerRigTest, TheRiderWalksIntoTheVansZoneAndTheButtonTakesItIn) {
    player->ActivateTpsPlayer();
    player->ActivatePlayerBus();
    player->ActivatePlayerBike();
    RunFor(1.0f);
    GameObject* getIn = At("Gameplay/Canvas/FootControls/GetInVan");
    ASSERT_NE(getIn, nullptr);
    EXPECT_FALSE(getIn->activeSelf());

    // From (6, 0, 8) the van at (3, 0, 16) is ahead and to the left.
    auto* rider = player->tpsPlayer->GetComponent<TpsController_Custom>();
    GameObject& van = *player->allPlayers[0];
    for (int frame = 0; frame < 600 && !getIn->activeSelf(); ++frame) {
        Vec3 toVan = van.transform().position() - player->tpsPlayer->transform().position();
        Vec3 facing = player->tpsPlayer->transform().forward();
        // This is how far the van lies to the rider's right, in metres; negative means left.
        // Facing +z from the start, the offset (-3, 0, 8) gives 1 * -3 - 0 * 8 = -3, so the rider
        // steers left. Within 0.3 m he walks straight, which keeps him from wavering about the
        // line.
        float side = facing.z * toVan.x - facing.x * toVan.z;
        rider->moveInput = {side > 0.3f ? 1.0f : side < -0.3f ? -1.0f : 0.0f, 1.0f};
        Step();
    }
    // The input holds its last value, so without this the rider would keep walking after the loop.
    rider->moveInput = {0, 0};
    ASSERT_TRUE(getIn->activeSelf()) << "the rider never reached the van's zone";
    // Entering the zone has already chosen the van, before the button is pressed.
    EXPECT_EQ(player->currentPlayer.get(), &van);

    ASSERT_TRUE(getIn->GetComponent<Button>()->Press());
    RunFor(2.1f);
    EXPECT_EQ(player->_playerType, PlayerType::Car);
    EXPECT_FALSE(player->tpsPlayer->activeSelf());
    EXPECT_TRUE(player->playerCam->activeSelf());

    // No gameplay controller here to start the engine: do what it would.
    auto* car = van.GetComponent<CarController>();
    car->SetCanControl(true);
    car->StartEngine();
    // The parking point hangs under a marker of its own because reaching it hides the marker,
    // which is what the driving loop below waits for.
    GameObject& marker = Make("StopMarker", build.root.get());
    GameObject& slot = Make("ParkingPoint", &marker);
    slot.tag = "ParkingPoint";
    slot.transform().SetPosition(van.transform().position() + van.transform().forward() * 25.0f);
    auto& zone = slot.AddComponent<BoxCollider>();
    // As a trigger the zone notices the van without stopping it like a wall.
    zone.isTrigger = true;
    zone.size = {6, 4, 6};
    auto& parking = slot.AddComponent<ParkingTrigger_Script>();
    parking.parkCar_Getout = true;
    // The slot serves as its own parking pose, so the van's final position can be compared with
    // the slot's.
    parking.dummyBusPos = &slot;
    car->SetThrottle(1);
    for (int frame = 0; frame < 900 && marker.activeSelf(); ++frame) Step();
    car->SetThrottle(0);
    ASSERT_FALSE(marker.activeSelf()) << "the van never reached the parking point";
    // The rider steps out at the drop-off point as the van starts its glide into the slot.
    auto* handler = van.GetComponent<CarController_Handler>();
    EXPECT_TRUE(player->tpsPlayer->activeSelf());
    EXPECT_LT(
        glm::distance(player->tpsPlayer->transform().position(), handler->tpsPos_Car->transform().position()),
        0.3f);
    EXPECT_FALSE(car->canControl());
    RunFor(2.5f);
    EXPECT_EQ(player->_playerType, PlayerType::Tps);
    EXPECT_TRUE(At("Gameplay/Canvas/FootControls")->activeSelf());
    const Vec3 parked = van.transform().position();
    // Height is left out, since the van's resting height on its wheels need not be the slot's.
    EXPECT_NEAR(parked.x, slot.transform().position().x, 0.2f);
    EXPECT_NEAR(parked.z, slot.transform().position().z, 0.2f);
}

// A van hums while its engine runs and is silent parked: at the level start,
// and again once the rider has got out and the engine is stopped.
TEST_F(PlayerRigTest, AVanHumsOnlyWhileItsEngineRuns) {
    player->ActivatePlayerBus();
    Step();
    GameObject& van = *player->allPlayers[0];
    auto* car = van.GetComponent<CarController>();
    AudioSource* hum = van.Find("All Audio Sources")->GetComponent<AudioSource>();
    ASSERT_TRUE(car && hum);
    RunFor(0.5f);
    EXPECT_FALSE(car->engineRunning());
    EXPECT_FALSE(hum->isPlaying()) << "parked at the level start";
    EXPECT_FALSE(player->allPlayers[1]->Find("All Audio Sources")->GetComponent<AudioSource>()->isPlaying());
    // Nobody is in the van, so the engine alone must bring the hum on, within one frame.
    car->StartEngine();
    Step();
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_EQ(hum->clip->name(), "van_engine");
    car->StopEngine();
    Step();
    EXPECT_FALSE(hum->isPlaying()) << "parked again";
}

// The tank's gauge is up while a vehicle is ridden, and shows the fuel burning.
TEST_F(PlayerRigTest, TheFuelBarShowsWhileRidingAndFollowsTheTank) {
    player->ActivateTpsPlayer();
    player->ActivatePlayerBike();
    FuelManager& tank = *FuelManager::instance;
    GameObject* bar = At("Gameplay/Canvas/FuelBar");
    ASSERT_NE(bar, nullptr);
    RunFor(0.5f);
    EXPECT_FALSE(bar->activeInHierarchy()) << "on foot";

    // This picks the slot GetinBike will use: 0 is the first motorbike, 3 the helicopter.
    StaticClass::currentcar = 0;
    player->GetinBike();
    RunFor(2.1f);
    ASSERT_EQ(player->_playerType, PlayerType::Bike);
    EXPECT_TRUE(bar->activeInHierarchy()) << "riding";
    RunFor(5.0f);
    // The tank must have dropped first; a full bar beside a full tank would not show that the bar
    // follows it.
    ASSERT_LT(tank.currentFuel, tank.maxFuel);
    EXPECT_NEAR(tank.fuelFillImage->fillAmount(), tank.currentFuel / tank.maxFuel, 0.01f);

    player->GetoutBikebtn();
    RunFor(2.1f);
    EXPECT_FALSE(bar->activeInHierarchy()) << "off again";
}

TEST_F(PlayerRigTest, TheHelicopterInItsMotorbikeSlotTakesOffOnceRidden) {
    player->ActivatePlayerBike();
    RunFor(1.0f);
    GameObject& heli = *player->allBikes[3];
    auto* flight = heli.GetComponent<HelicopterFlight>();
    ASSERT_NE(flight, nullptr);
    const float parkedAt = heli.transform().position().y;
    // The lift input is set once and left on. The same input must do nothing before the player is
    // aboard and raise the helicopter afterwards, so the difference comes from control being
    // handed over.
    flight->liftInput = 1;
    RunFor(1.0f);
    EXPECT_NEAR(heli.transform().position().y, parkedAt, 0.2f) << "no take-off before the player is on";

    StaticClass::currentcar = 3;
    player->GetinBike();
    RunFor(2.1f);
    EXPECT_EQ(player->_playerType, PlayerType::Bike);
    EXPECT_EQ(player->CurrentbikePlayer.get(), &heli);
    EXPECT_TRUE(flight->canControl);
    RunFor(2.0f);
    EXPECT_GT(heli.transform().position().y, parkedAt + 5.0f);

    player->GetoutBikebtn();
    // No frame is run in between: control must go in the call itself, not at the end of the
    // getting out.
    EXPECT_FALSE(flight->canControl);
}

}  // namespace
