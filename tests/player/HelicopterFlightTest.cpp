/*
 * Flies a helicopter body over a flat pad by setting the input fields of its flight component and
 * reading where it ends up. The inputs act only while canControl is set, and they keep their value
 * until a test changes it, so each manoeuvre has to reset its own input.
 */
#include "GameTest.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/HelicopterFlight.h"

namespace {

class HelicopterFlightTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        auto& ground = Make("Ground");
        auto& pad = ground.AddComponent<BoxCollider>();
        pad.size = {200, 1, 200};
        // Puts the top of the pad at y = 0. The helicopter's box is 2 high and centred at y = 1,
        // so it starts just touching the ground.
        pad.center = {0, -0.5f, 0};

        heli = &Make("Helicopter");
        heli->transform().SetPosition({0, 1.0f, 0});
        heli->AddComponent<BoxCollider>().size = {2, 2, 5};
        body = &heli->AddComponent<Rigidbody>();
        body->mass = 1500;
        flight = &heli->AddComponent<HelicopterFlight>();
        RunFor(0.5f);
    }
    Vec3 position() const { return heli->transform().position(); }

    GameObject* heli = nullptr;
    Rigidbody* body = nullptr;
    HelicopterFlight* flight = nullptr;
};

TEST_F(HelicopterFlightTest, WithoutThePlayersControlItStaysOnTheGround) {
    flight->liftInput = 1;
    RunFor(2.0f);
    EXPECT_NEAR(position().y, 1.0f, 0.1f);
}

TEST_F(HelicopterFlightTest, ClimbsHoversAndFliesForwardAlongItsHeading) {
    flight->canControl = true;
    flight->liftInput = 1;
    RunFor(3.0f);
    const float climbed = position().y;
    EXPECT_GT(climbed, 8.0f);

    // Two seconds let the climb die out before the hover height is taken; the next two must then
    // hold it within 0.3.
    flight->liftInput = 0;
    RunFor(2.0f);
    const float hover = position().y;
    RunFor(2.0f);
    EXPECT_NEAR(position().y, hover, 0.3f);

    flight->yawInput = 1;
    // Holds full yaw just long enough for a quarter turn: at 45 degrees a second that would be 2
    // s. The nose then points along x, and either sign passes.
    RunFor(90.0f / flight->yawRate);
    flight->yawInput = 0;
    RunFor(0.3f);
    const Vec3 heading = heli->transform().forward();
    EXPECT_NEAR(std::abs(heading.x), 1.0f, 0.1f);

    const Vec3 start = position();
    flight->forwardInput = 1;
    RunFor(3.0f);
    // Measures distance along the heading, so sideways drift does not count as flying forward.
    EXPECT_GT(glm::dot(position() - start, heading), 20.0f);
    EXPECT_NEAR(position().y, hover, 1.0f);
}

TEST_F(HelicopterFlightTest, AHardStopHoldsItMidAirAndLosingControlBringsItDown) {
    flight->canControl = true;
    flight->liftInput = 1;
    RunFor(2.0f);
    body->isKinematic = true;
    const Vec3 frozen = position();
    RunFor(1.0f);
    // Lift is still at 1 and control still on, yet a kinematic body must not move at all.
    EXPECT_EQ(position(), frozen);

    body->isKinematic = false;
    flight->canControl = false;
    RunFor(4.0f);
    // The lift input is still held, so the descent from the climb comes from losing control alone.
    EXPECT_LT(position().y, 2.0f);
}

}  // namespace
