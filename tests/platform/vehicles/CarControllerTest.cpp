/*
 * Drives a simulated van over flat ground and checks how it answers throttle, steering, gears,
 * engine state and player control. The fixture builds a fresh van and lets it settle; a test then
 * starts the engine, gives control, and calls Drive, which sets the inputs and advances physics
 * before the outcome is read. Limits are loose bounds rather than exact speeds, so modest retuning
 * of the car does not break them. The active vehicle and the mobile steering mode are static,
 * shared by all cars.
 */
#include <cmath>

#include "VehicleTest.h"

class CarControllerTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        BuildScene();
    }
    // Kept apart from SetUp so that a test can rebuild the scene after an engine reset; it
    // replaces both van and car, which would otherwise point at objects of the old scene.
    void BuildScene() {
        MakeGround();
        van = &MakeVan(Vec3(0, 1, 0));
        car = van->GetComponent<CarController>();
        PhysicsStep(100);  // settle on the springs
    }
    void Drive(float throttle, float steer, float seconds) {
        car->SetThrottle(throttle);
        car->SetSteer(steer);
        // Counts 50 physics steps to the second, so 1.5 seconds is 75 steps; a fraction of a step
        // is cut off. The inputs stay set after the call returns.
        PhysicsStep(static_cast<int>(seconds * 50));
    }
    GameObject* van = nullptr;
    CarController* car = nullptr;
};

TEST_F(CarControllerTest, RestsOnItsWheels) {
    EXPECT_TRUE(car->grounded());
    EXPECT_LT(car->speed(), 0.5f);
    // MakeVan puts the underside of the collider at the object's origin, so the height of the
    // origin is the clearance under the shell.
    float shellBottom = van->transform().position().y;
    EXPECT_GT(shellBottom, 0.1f) << "the shell hangs above the road on its springs";
    EXPECT_LT(shellBottom, 0.8f);
}

TEST_F(CarControllerTest, ThrottleDrivesOnlyWithControlAndARunningEngine) {
    car->StartEngine();
    Drive(1, 0, 2);
    EXPECT_LT(car->speed(), 1.0f) << "no player control yet";

    car->SetCanControl(true);
    car->StopEngine();
    Drive(1, 0, 2);
    EXPECT_LT(car->speed(), 1.0f) << "engine off";

    car->StartEngine();
    Drive(1, 0, 3);
    EXPECT_GT(car->forwardSpeed(), 25.0f);
    EXPECT_GT(van->transform().position().z, 10.0f);
    EXPECT_NEAR(van->transform().position().x, 0.0f, 0.3f) << "it keeps straight";
    EXPECT_GT(car->currentGear(), 1) << "the gearbox shifted up";
}

TEST_F(CarControllerTest, HardBrakeDragStopsItFast) {
    car->StartEngine();
    car->SetCanControl(true);
    Drive(1, 0, 3);
    ASSERT_GT(car->speed(), 25.0f);

    // This is 500 times the drag MakeVan sets. The throttle is released as well, so the engine
    // does not work against the drag during the 75 steps.
    van->GetComponent<Rigidbody>()->drag = 5;
    Drive(0, 0, 1.5f);
    EXPECT_LT(car->speed(), 1.5f);
}

TEST_F(CarControllerTest, VanLeftWithoutADriverComesToRest) {
    car->StartEngine();
    car->SetCanControl(true);
    Drive(1, 0, 3);
    ASSERT_GT(car->speed(), 25.0f);

    car->StopEngine();
    car->SetCanControl(false);
    Drive(0, 0, 4);
    EXPECT_LT(car->speed(), 1.0f) << "nobody at the wheel: it stands on its handbrake";
}

// A parked van sleeps, so the physics world casts none of its wheel rays;
// taking the wheel wakes it, and it drives off on its wheels.
TEST_F(CarControllerTest, ParkedVanSleepsAndTakingTheWheelWakesIt) {
    Rigidbody* body = van->GetComponent<Rigidbody>();
    // Comes on top of the 100 settling steps from the fixture, as the body needs time at rest
    // before it falls asleep.
    PhysicsStep(150);
    EXPECT_TRUE(body->IsSleeping()) << "nobody drives it and it stands still";
    const Vec3 parked = van->transform().position();
    PhysicsStep(50);
    EXPECT_LT(glm::distance(van->transform().position(), parked), 1e-4f) << "asleep, it stays exactly put";

    car->StartEngine();
    car->SetCanControl(true);
    Drive(1, 0, 2);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_TRUE(car->grounded());
    EXPECT_GT(car->forwardSpeed(), 10.0f);
}

TEST_F(CarControllerTest, SteeringTurnsTheWayItIsPushed) {
    struct Case {
        float steer;
        int side;  // +1 right, -1 left
    };
    for (Case c : {Case{1, 1}, Case{-1, -1}}) {
        // Each side starts from a new scene, so the second turn does not inherit the position,
        // heading or speed of the first.
        Engine::Reset();
        BuildScene();
        car->StartEngine();
        car->SetCanControl(true);
        Drive(0.6f, 0, 1);
        Drive(0.6f, c.steer, 2);
        // Multiplying by side lets one check serve both directions: a left turn ending at x = -3
        // gives -3 * -1 = 3, which passes, while a turn the wrong way gives a negative number.
        EXPECT_GT(van->transform().position().x * c.side, 2.0f) << "steer " << c.steer;
        EXPECT_GT(YawDegrees(van->transform()) * c.side, 30.0f) << "steer " << c.steer;
    }
}

TEST_F(CarControllerTest, ReversePedalBrakesThenBacksUp) {
    car->StartEngine();
    car->SetCanControl(true);
    Drive(1, 0, 2);
    float forwards = car->forwardSpeed();
    ASSERT_GT(forwards, 15.0f);

    Drive(-1, 0, 0.5f);
    EXPECT_LT(car->forwardSpeed(), forwards - 5) << "it brakes first";
    Drive(-1, 0, 4);
    // Gear 0 is reverse, and forward gears count from 1. The lower speed bound below leaves 2 over
    // maxReverseSpeed for overshoot.
    EXPECT_EQ(car->currentGear(), 0);
    EXPECT_LT(car->forwardSpeed(), -5.0f);
    EXPECT_GE(car->forwardSpeed(), -car->maxReverseSpeed - 2);
}

TEST_F(CarControllerTest, GearDownShiftsOneLowerButNotBelowFirst) {
    car->StartEngine();
    car->SetCanControl(true);
    Drive(1, 0, 4);
    int gear = car->currentGear();
    // Starting above second gear makes the single shift visible apart from the floor: from 3 it
    // must land on 2, not on 1. No physics step runs between the shifts and the reads, so the
    // gearbox has no chance to shift up again.
    ASSERT_GT(gear, 2);
    car->GearDown();
    EXPECT_EQ(car->currentGear(), gear - 1);
    for (int i = 0; i < 10; ++i) car->GearDown();
    EXPECT_EQ(car->currentGear(), 1);
}

TEST_F(CarControllerTest, InputsAreClampedAndNotNumbersIgnored) {
    car->SetThrottle(3);
    car->SetSteer(-7);
    EXPECT_EQ(car->throttle(), 1.0f);
    EXPECT_EQ(car->steer(), -1.0f);
    // The throttle stands at 1 here, so reading 0 afterwards shows that a NaN releases the pedal
    // and does not keep the last value.
    car->SetThrottle(std::nanf(""));
    EXPECT_EQ(car->throttle(), 0.0f);
}

TEST_F(CarControllerTest, GivingControlMakesTheActivePlayerVehicle) {
    GameObject& other = MakeVan(Vec3(10, 1, 0), "Other");
    CarController* second = other.GetComponent<CarController>();
    car->SetCanControl(true);
    EXPECT_EQ(CarController::activePlayerVehicle(), car);
    second->SetCanControl(true);
    EXPECT_EQ(CarController::activePlayerVehicle(), second);

    CarController::activePlayerVehicle()->indicatorMode = IndicatorMode::Left;
    EXPECT_EQ(static_cast<int>(second->indicatorMode), 2);
    EXPECT_EQ(car->indicatorMode, IndicatorMode::Off);

    GameObject::Destroy(&other);
    Step();
    // The role does not pass back to the first van, though it was given control earlier; callers
    // must expect null.
    EXPECT_EQ(CarController::activePlayerVehicle(), nullptr);
}

TEST_F(CarControllerTest, KitWideEnumsKeepTheirNumbers) {
    EXPECT_EQ(static_cast<int>(IndicatorMode::Off), 0);
    EXPECT_EQ(static_cast<int>(IndicatorMode::Right), 1);
    EXPECT_EQ(static_cast<int>(IndicatorMode::Left), 2);
    EXPECT_EQ(static_cast<int>(IndicatorMode::All), 3);
    const int table[] = {2, 0, 1, 3};  // the game's steering button order
    for (int mode : table) {
        CarController::SetMobileSteering(static_cast<MobileSteering>(mode));
        EXPECT_EQ(static_cast<int>(CarController::mobileSteering()), mode);
    }
    // A number outside the enum must end in a usable mode and leave a log line naming it.
    CarController::SetMobileSteering(static_cast<MobileSteering>(7));
    EXPECT_EQ(CarController::mobileSteering(), MobileSteering::Joystick);
    EXPECT_TRUE(Logged("Unknown steering mode 7"));
}

TEST_F(CarControllerTest, WheelsIgnoreTriggerZonesUnderneath) {
    MakeZone("Fail", Vec3(0, 0.5f, 12), Vec3(6, 1, 6));
    car->StartEngine();
    car->SetCanControl(true);
    Drive(0.5f, 0, 4);
    // Makes sure the van has really travelled beyond the zone's centre at z = 12, as a van stopped
    // short of it would pass the height check for nothing. The height limit is the one used for a
    // van at rest on plain ground.
    ASSERT_GT(van->transform().position().z, 16.0f);
    EXPECT_LT(van->transform().position().y, 0.8f) << "it drove through the zone, not over it";
}

TEST_F(CarControllerTest, KinematicVanStaysPutWhateverTheInput) {
    car->StartEngine();
    car->SetCanControl(true);
    van->GetComponent<Rigidbody>()->isKinematic = true;
    Vec3 before = van->transform().position();
    Drive(1, 1, 1);
    // Compared exactly, without a tolerance: even a tiny push from the wheels or the steering
    // counts as a failure.
    EXPECT_EQ(van->transform().position(), before);
}

TEST_F(CarControllerTest, BodyRemovedUnderTheWheelsAndBroughtBackDrivesAgain) {
    car->StartEngine();
    car->SetCanControl(true);
    Rigidbody* body = van->GetComponent<Rigidbody>();
    // The controller stays enabled and keeps receiving input while its body is off, so it has to
    // cope with 25 steps without one and then pick the body up again.
    body->SetEnabled(false);
    Drive(1, 0, 0.5f);
    EXPECT_FALSE(car->grounded()) << "no body, no wheels";

    body->SetEnabled(true);
    Drive(1, 0, 3);
    EXPECT_TRUE(car->grounded());
    EXPECT_GT(car->forwardSpeed(), 20.0f);
}
