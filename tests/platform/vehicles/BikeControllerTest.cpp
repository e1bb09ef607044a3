/*
 * Rides a bike through the physics simulation and checks its balance, its response to the
 * controls, its reset and the camera behind it. Each test starts with a fresh bike above the
 * ground and sets control, throttle and steering before it steps the simulation. Where a test
 * needs a loose bike that nobody rides, it clears isKinematic by hand, since a kinematic body is
 * not moved by forces.
 */
#include <cmath>

#include "VehicleTest.h"
#include "platform/GameObject.h"
#include "platform/vehicles/BikeCamera.h"

class BikeControllerTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        MakeGround();
        bikeObject = &MakeBike(Vec3(0, 0.8f, 0));
        bike = bikeObject->GetComponent<BikeController>();
    }
    GameObject* bikeObject = nullptr;
    BikeController* bike = nullptr;
};

TEST_F(BikeControllerTest, RiddenBikeStaysUprightThroughTurns) {
    bike->SetCanControl(true);
    bike->SetThrottle(0.7f);
    float worstRoll = 0;
    for (int step = 0; step < 300; ++step) {
        // Steering swings straight from one side to the other halfway through, with no pause to
        // straighten up. The largest roll of all steps is kept, so even a brief lean past the
        // limit fails the test.
        bike->SetSteer(step < 150 ? 0.6f : -0.6f);
        PhysicsStep();
        worstRoll = std::max(worstRoll, std::abs(bike->rollDegrees()));
    }
    EXPECT_GT(bike->speed(), 15.0f);
    EXPECT_GT(glm::length(bikeObject->transform().position()), 10.0f);
    EXPECT_LT(worstRoll, 10.0f);
}

TEST_F(BikeControllerTest, AParkedBikeLetGoOfStaysOnItsStandAndWhereItIs) {
    // Nobody on it and not held still by the game (a released hard brake):
    // knocked off balance, it stands up again on its stand and does not roll off.
    bikeObject->GetComponent<Rigidbody>()->isKinematic = false;
    bikeObject->transform().SetRotation(EulerDegrees(0, 0, 20));
    const Vec3 from = bikeObject->transform().position();
    PhysicsStep(200);
    EXPECT_LT(std::abs(bike->rollDegrees()), 5.0f);
    const Vec3 moved = bikeObject->transform().position() - from;
    // Only travel along the ground counts, as the bike may also rise or sink while it rights
    // itself.
    EXPECT_LT(glm::length(Vec2(moved.x, moved.z)), 0.3f);
}

TEST_F(BikeControllerTest, ControlOffIgnoresTheThrottle) {
    bikeObject->GetComponent<Rigidbody>()->isKinematic = false;
    bike->SetCanControl(true);
    PhysicsStep(25);
    bike->SetCanControl(false);
    bike->SetThrottle(1);
    bikeObject->GetComponent<Rigidbody>()->isKinematic = true;  // parked as the game parks it
    PhysicsStep(50);
    EXPECT_LT(bike->speed(), 0.5f);
}

TEST_F(BikeControllerTest, ResetStandsAFallenBikeUpWhereItLies) {
    // Turned 90 degrees and rolled 80, so it lies almost flat, and it is given speed below: the
    // reset has to clear both the roll and the motion but keep the turn.
    bikeObject->transform().SetPositionAndRotation(Vec3(5, 0.3f, 5), EulerDegrees(0, 90, 80));
    bikeObject->GetComponent<Rigidbody>()->SetVelocity(Vec3(3, 0, 0));
    bike->ResetBike();

    // No physics step has run since the reset, so the bike must be upright at once and not be
    // balanced up over time.
    EXPECT_NEAR(bike->rollDegrees(), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(bikeObject->transform().up(), kUp), 1.0f, 1e-4f);
    EXPECT_NEAR(YawDegrees(bikeObject->transform()), 90.0f, 1e-2f) << "it keeps its heading";
    EXPECT_NEAR(bikeObject->transform().position().x, 5.0f, 1e-4f);
    EXPECT_EQ(bikeObject->GetComponent<Rigidbody>()->velocity(), Vec3(0));

    bike->SetCanControl(true);
    PhysicsStep(50);
    EXPECT_LT(std::abs(bike->rollDegrees()), 5.0f);
}

TEST_F(BikeControllerTest, CameraFollowsTheRiderAndRestsWithoutATarget) {
    GameObject& rider = Make("Rider", bikeObject);
    // As a child of the bike the rider is carried along, and the camera has to follow a point that
    // moves at the bike's speed.
    rider.transform().SetLocalPosition(Vec3(0, 1, 0));
    GameObject& cameraObject = Make("BikeCam");
    auto& camera = cameraObject.AddComponent<BikeCamera>();
    camera.SetRider(&rider);
    camera.SetTarget(bike);
    bike->SetCanControl(true);
    bike->SetThrottle(1);

    RunFor(3);
    Vec3 toRider = rider.transform().position() - cameraObject.transform().position();
    EXPECT_LT(glm::length(toRider), 10.0f) << "it kept up";
    // A dot product of 0.95 allows about 18 degrees between the view direction and the rider,
    // which leaves room for a camera that trails a little.
    EXPECT_GT(glm::dot(glm::normalize(toRider), cameraObject.transform().forward()), 0.95f)
        << "it looks at the rider";

    camera.SetTarget(nullptr);
    Vec3 resting = cameraObject.transform().position();
    RunFor(1);
    // The throttle is still open, so the bike gives the camera something to follow. Without a
    // target it must not move at all, hence the exact comparison.
    EXPECT_EQ(cameraObject.transform().position(), resting);
    EXPECT_EQ(camera.target(), nullptr);
}

// Ridden at town speed and let go of, the bike slows on the engine to a stand
// within a few seconds, rolling on a little as a bike does, not a whole block.
TEST_F(BikeControllerTest, ShuttingTheThrottleSlowsTheRiddenBikeToAStand) {
    bikeObject->GetComponent<Rigidbody>()->isKinematic = false;
    bike->SetCanControl(true);
    bike->SetThrottle(1);
    // The step limit ends the loop if the bike never gets to 20, and the assertion after it then
    // stops the test before it measures a roll-out from too low a speed.
    for (int step = 0; step < 600 && bike->speed() < 20; ++step) PhysicsStep();
    ASSERT_GE(bike->speed(), 20.0f);
    bike->SetThrottle(0);
    const Vec3 from = bikeObject->transform().position();
    RunFor(5);
    EXPECT_LT(bike->speed(), 1.0f);
    const float rolled = glm::length(bikeObject->transform().position() - from);
    EXPECT_GT(rolled, 3.0f) << "an engine's hold, not a hard brake";
    EXPECT_LT(rolled, 15.0f);
}
