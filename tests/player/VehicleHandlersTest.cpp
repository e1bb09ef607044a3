/*
 * Drives the van, motorbike and helicopter handlers on simulated bodies and checks what braking,
 * parking, plate and flag switching and sound switching leave behind. The brake and parking tests
 * hand the handler its body through _rigid and take one step before calling it. Timed effects are
 * pinned down by running game time to just before and just after they are due.
 */
#include "GameTest.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/BikeControl_Handler.h"
#include "player/CarController_Handler.h"
#include "player/Helicopter_Controller_Custom.h"

namespace {

// A vehicle body rolling along +z on no ground, so only the handler's brake
// and drag decide how it moves.
struct Vehicle {
    GameObject* object;
    Rigidbody* body;
};

class VehicleHandlersTest : public GameTest {
  protected:
    // The body starts at 10 units a second, so a velocity of exactly zero right after a call comes
    // from the brake and not from drag. The release checks expect this same 0.01 drag back.
    Vehicle MakeVehicle(const std::string& name) {
        auto& object = Make(name);
        object.AddComponent<BoxCollider>().size = {2, 1, 4};
        auto& body = object.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.drag = 0.01f;
        body.SetVelocity({0, 0, 10});
        return {&object, &body};
    }
};

TEST_F(VehicleHandlersTest, VanHardBrakeStopsWithHeavyDragAndKeepsItWithoutRelease) {
    auto van = MakeVehicle("Van");
    auto& handler = van.object->AddComponent<CarController_Handler>();
    handler._rigid = van.body;
    Step();
    handler.HardBrake();
    EXPECT_EQ(van.body->velocity(), Vec3(0));
    EXPECT_FLOAT_EQ(van.body->drag, 5.0f);
    // Three seconds is past the two-second release of the auto-release call, so a drag still at 5
    // shows that HardBrake arms none.
    RunFor(3.0f);
    EXPECT_FLOAT_EQ(van.body->drag, 5.0f);
}

TEST_F(VehicleHandlersTest, VanAutoReleaseRestoresNormalDragAfterTwoSecondsAndEachCallArmsItsOwnRelease) {
    auto van = MakeVehicle("Van");
    auto& handler = van.object->AddComponent<CarController_Handler>();
    handler._rigid = van.body;
    Step();
    handler.HardBrake_AutoRelease();
    // With calls at 0 s and 1 s, the releases are due at 2 s and 3 s. The checks fall at 1.95 s,
    // where the drag is still 5, and at 2.05 s, where the first release has restored it.
    RunFor(1.0f);
    handler.HardBrake_AutoRelease();
    RunFor(0.95f);
    EXPECT_FLOAT_EQ(van.body->drag, 5.0f);
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(van.body->drag, 0.01f);
    // The second call's release is still due a second later.
    van.body->drag = 5.0f;
    // Reaches 3.05 s, just past the second release. The drag was raised by hand because writing
    // 0.01 over 0.01 would not show.
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(van.body->drag, 0.01f);
    EXPECT_FALSE(van.body->isKinematic);
}

TEST_F(VehicleHandlersTest, MotorbikeAutoBrakeFreezesThenRidesFreelyAgain) {
    auto bike = MakeVehicle("Bike");
    auto& handler = bike.object->AddComponent<BikeControl_Handler>();
    handler._rigid = bike.body;
    Step();
    handler.HardBrake_AutoRelease();
    EXPECT_TRUE(bike.body->isKinematic);
    EXPECT_FLOAT_EQ(bike.body->drag, 20.0f);
    EXPECT_EQ(bike.body->velocity(), Vec3(0));
    const Vec3 frozenAt = bike.object->transform().position();
    // This impulse would push a free body along z; a kinematic one ignores it, so the position is
    // compared exactly.
    bike.body->AddForce({0, 0, 500}, ForceMode::Impulse);
    RunFor(1.5f);
    EXPECT_EQ(bike.object->transform().position(), frozenAt);

    RunFor(0.6f);
    EXPECT_FALSE(bike.body->isKinematic);
    EXPECT_FLOAT_EQ(bike.body->drag, 0.01f);
    bike.body->SetVelocity({0, 0, 5});
    RunFor(0.5f);
    // Half a second at 5 units a second covers about 2.5 units, so the limit of 2 leaves room for
    // drag.
    EXPECT_GT(bike.object->transform().position().z, frozenAt.z + 2.0f);
}

TEST_F(VehicleHandlersTest, HelicopterReleaseRestoresOnlyTheDrag) {
    auto heli = MakeVehicle("Helicopter");
    auto& handler = heli.object->AddComponent<Helicopter_Controller_Custom>();
    handler._rigid = heli.body;
    Step();
    handler.HardBrake_AutoRelease();
    EXPECT_EQ(heli.body->velocity(), Vec3(0));
    EXPECT_FLOAT_EQ(heli.body->drag, 5.0f);
    // Set by hand after the brake, so that a release that also cleared the flag, as the
    // motorbike's does, would be caught.
    heli.body->isKinematic = true;
    RunFor(2.1f);
    EXPECT_FLOAT_EQ(heli.body->drag, 0.01f);
    EXPECT_TRUE(heli.body->isKinematic);
}

TEST_F(VehicleHandlersTest, PlateAndFlagSwitchingShowsOnlyTheChosenOne) {
    auto van = MakeVehicle("Van");
    auto& handler = van.object->AddComponent<CarController_Handler>();
    for (int i = 0; i < 3; ++i) {
        handler.allPlates.push_back(&Make("Plate" + std::to_string(i), van.object));
        handler.allflags.push_back(&Make("Flag" + std::to_string(i), van.object));
    }
    handler.ChangeCarPlate(1);
    EXPECT_FALSE(handler.allPlates[0]->activeSelf());
    EXPECT_TRUE(handler.allPlates[1]->activeSelf());
    EXPECT_FALSE(handler.allPlates[2]->activeSelf());
    EXPECT_TRUE(handler.allflags[0]->activeSelf());

    handler.ChangeCarFlag(2);
    EXPECT_FALSE(handler.allflags[0]->activeSelf());
    EXPECT_TRUE(handler.allflags[2]->activeSelf());

    // An index past the three plates hides them all and logs the number.
    handler.ChangeCarPlate(7);
    for (auto& plate : handler.allPlates) EXPECT_FALSE(plate->activeSelf());
    EXPECT_TRUE(Logged("no plate 7"));
}

TEST_F(VehicleHandlersTest, VanGlidesIntoItsSlotThroughTheHandler) {
    auto van = MakeVehicle("Van");
    van.body->SetVelocity(Vec3(0));
    van.object->transform().SetPosition({0, 1.5f, 0});
    auto& handler = van.object->AddComponent<CarController_Handler>();
    handler._rigid = van.body;
    // Works as a rate of progress, not as units a second: the slot is about 6.7 units away, yet
    // the van arrives between 0.45 s and 0.55 s, which fits 1 / 2 = 0.5 s.
    handler.parkingSpeed = 2;
    auto& slot = Make("Slot");
    slot.transform().SetPositionAndRotation({6, 0, -3}, EulerDegrees(0, 180, 0));
    Step();
    handler.AutoParkBus(&slot);
    RunFor(0.45f);
    EXPECT_NE(van.object->transform().position(), Vec3(6, 1.5f, -3));
    RunFor(0.1f);
    // The van takes the slot's x and z but keeps its own height of 1.5, although the slot lies at
    // 0.
    EXPECT_EQ(van.object->transform().position(), Vec3(6, 1.5f, -3));
}

TEST_F(VehicleHandlersTest, VanSoundsAreFoundByNameAndMutedAsAGroup) {
    auto van = MakeVehicle("Van");
    auto& sounds = Make("All Audio Sources", van.object);
    auto& handler = van.object->AddComponent<CarController_Handler>();
    Step();
    // The test never assigns audioSources: the handler finds the child by its object name.
    ASSERT_EQ(handler.audioSources.get(), &sounds);
    handler.MuteVehicleSounds();
    EXPECT_FALSE(sounds.activeSelf());
    handler.UnmuteVehiceSounds();
    EXPECT_TRUE(sounds.activeSelf());
}

TEST_F(VehicleHandlersTest, MotorbikeEngineStartPlaysTheClipThenTheRunningSoundsASecondLater) {
    auto bike = MakeVehicle("Bike");
    auto& handler = bike.object->AddComponent<BikeControl_Handler>();
    auto& running = Make("Running", bike.object);
    running.SetActive(false);
    handler.bikeallSounds = &running;
    handler.enginestart = &bike.object->AddComponent<AudioSource>();
    handler.startsound = AudioClip::Get("bike_start", 1.0f);
    Step();
    handler.BikeEngineCall();
    EXPECT_EQ(handler.enginestart->playCount("bike_start"), 1u);
    RunFor(0.9f);
    EXPECT_FALSE(running.activeSelf());
    RunFor(0.2f);
    EXPECT_TRUE(running.activeSelf());
    handler.EngineSoundControl(false);
    EXPECT_FALSE(running.activeSelf());
}

}  // namespace
