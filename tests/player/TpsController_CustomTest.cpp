/*
 * Drives the on-foot controller on a flat floor and checks its movement, turning and carrying
 * poses. The fixture assembles a rider with a body, animator, rig and two hidden props, then lets
 * it settle. The tests write moveInput or call the Hold methods, and read the results from the
 * transform, the animator flag, the props and the rig layers.
 */
#include "GameTest.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RigBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/TpsController_Custom.h"

namespace {

class TpsController_CustomTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        auto& ground = Make("Ground");
        auto& floor = ground.AddComponent<BoxCollider>();
        floor.size = {100, 1, 100};
        floor.center = {0, -0.5f, 0};

        rider = &Make("Rider");
        // The capsule has no centre offset and a half height of 0.9, so at y = 1.0 the rider
        // starts 0.1 above the floor.
        rider->transform().SetPosition({0, 1.0f, 0});
        auto& capsule = rider->AddComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        body = &rider->AddComponent<Rigidbody>();
        body->mass = 70;
        animator = &rider->AddComponent<Animator>();
        rig = &rider->AddComponent<RigBuilder>();
        // Order matters: the tests address the layers by index, 0 for the box and 1 for the bag.
        rig->layers = {{"BoxInHands"}, {"Bag"}};
        controller = &rider->AddComponent<TpsController_Custom>();
        controller->_rigBuilder = rig;
        controller->_animator = animator;
        controller->_pizzaProp = &Make("PizzaBox", rider);
        controller->_bagProp = &Make("Bag", rider);
        controller->_pizzaProp->SetActive(false);
        controller->_bagProp->SetActive(false);
        // Gives the rider time to drop onto the floor, so that start positions are read at rest.
        RunFor(0.5f);
    }
    Vec3 position() const { return rider->transform().position(); }

    GameObject* rider = nullptr;
    Rigidbody* body = nullptr;
    Animator* animator = nullptr;
    RigBuilder* rig = nullptr;
    TpsController_Custom* controller = nullptr;
};

TEST_F(TpsController_CustomTest, WalksAlongItsHeadingOnTheGroundAndStopsWhenLetGo) {
    const Vec3 start = position();
    controller->moveInput = {0, 1};
    RunFor(2.0f);
    EXPECT_NEAR(position().z - start.z, 2.0f * controller->walkSpeed, 0.5f);
    EXPECT_NEAR(position().x, start.x, 0.05f);
    EXPECT_NEAR(position().y, start.y, 0.1f);
    EXPECT_TRUE(animator->GetBool("isWalking"));

    controller->moveInput = {0, 0};
    // Leaves time to slow down before the resting position is recorded.
    RunFor(0.5f);
    const Vec3 stopped = position();
    RunFor(1.0f);
    EXPECT_NEAR(glm::distance(position(), stopped), 0.0f, 0.05f);
    EXPECT_FALSE(animator->GetBool("isWalking"));
}

TEST_F(TpsController_CustomTest, TurnsInPlaceAndWalksTheNewWay) {
    controller->moveInput = {1, 0};
    // Turning 90 degrees takes 90 / turnSpeed seconds, for example 0.5 s at 180 degrees per
    // second. The absolute value below accepts a turn to either side.
    RunFor(90.0f / controller->turnSpeed);
    const Vec3 facing = rider->transform().forward();
    EXPECT_NEAR(std::abs(facing.x), 1.0f, 0.05f);

    const Vec3 start = position();
    controller->moveInput = {0, 1};
    RunFor(1.0f);
    const Vec3 moved = position() - start;
    // The dot product measures the distance covered along the new heading, so sideways drift does
    // not count towards the 2 units.
    EXPECT_GT(glm::dot(moved, facing), 2.0f);
}

TEST_F(TpsController_CustomTest, CarryingPosesFollowWhatIsHeld) {
    controller->Hold_Pizza(true);
    EXPECT_TRUE(controller->_pizzaProp->activeSelf());
    EXPECT_TRUE(rig->layerActive(0));
    EXPECT_FALSE(rig->layerActive(1));
    EXPECT_FALSE(controller->_bagProp->activeSelf());

    // The bag is taken up while the pizza is still held, so the last checks show that letting go
    // of one leaves the other's prop and layer alone.
    controller->Hold_Bag(true);
    EXPECT_TRUE(controller->_bagProp->activeSelf());
    EXPECT_TRUE(rig->layerActive(1));

    controller->Hold_Pizza(false);
    EXPECT_FALSE(controller->_pizzaProp->activeSelf());
    EXPECT_FALSE(rig->layerActive(0));
    EXPECT_TRUE(rig->layerActive(1));
}

}  // namespace
