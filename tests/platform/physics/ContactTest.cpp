/*
 * Checks how the physics step reports contacts: once per meeting, to both sides, with normals and
 * relative velocities that mirror each other. Recorders on the objects write down the hooks they
 * get while the world is stepped, and the tests read them afterwards. Two further tests change
 * bodies between or during steps, by deactivating them from a handler or turning a free one
 * kinematic.
 */
#include <cmath>

#include "PhysicsTest.h"
#include "platform/physics/Physics.h"

TEST_F(PhysicsTest, LandingOnTheGroundReportsOnceWithUpNormalAndImpactSpeed) {
    GameObject& ground = MakeGround();
    auto& groundHooks = ground.AddComponent<PhysicsHookRecorder>();
    GameObject& crate = MakeBox("Crate", Vec3(0, 5.5f, 0), Vec3(1, 1, 1));
    auto& crateHooks = crate.AddComponent<PhysicsHookRecorder>();
    Rigidbody& body = AddBody(crate);

    PhysicsStep(150);  // falls 5 m, then rests for two seconds

    // The whole list is compared, so a second report during the two seconds of rest would fail
    // here.
    ASSERT_EQ(crateHooks.calls, (std::vector<std::string>{"hit Ground"}));
    ASSERT_EQ(groundHooks.calls, (std::vector<std::string>{"hit Crate"}));
    const Collision& onCrate = crateHooks.collisions[0];
    const Collision& onGround = groundHooks.collisions[0];
    // A fall of 5 m ends at about 9.9 m/s. Each side is told the other's velocity less its own:
    // the crate hears 0 - (-9.9), upwards, and the ground hears -9.9.
    float impactSpeed = std::sqrt(2 * 9.81f * 5);
    EXPECT_NEAR(onCrate.relativeVelocity.y, impactSpeed, 0.5f);
    EXPECT_NEAR(onGround.relativeVelocity.y, -impactSpeed, 0.5f);
    EXPECT_GT(onCrate.GetContact(0).normal.y, 0.99f);
    EXPECT_LT(onGround.GetContact(0).normal.y, -0.99f);
    EXPECT_NEAR(onCrate.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_EQ(onCrate.rigidbody, nullptr);
    EXPECT_EQ(onCrate.collider, ground.GetComponent<BoxCollider>());
    EXPECT_EQ(onGround.rigidbody, &body);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, SideHitOnAWallPointsBackAtTheMover) {
    GameObject& wall = MakeBox("Wall", Vec3(5, 1, 0), Vec3(1, 4, 4));
    auto& wallHooks = wall.AddComponent<PhysicsHookRecorder>();
    GameObject& mover = MakeBox("Mover", Vec3(0, 1, 0), Vec3(1, 1, 1));
    auto& moverHooks = mover.AddComponent<PhysicsHookRecorder>();
    AddBody(mover, false).SetVelocity(Vec3(6, 0, 0));

    PhysicsStep(60);

    ASSERT_EQ(moverHooks.collisions.size(), 1u);
    ASSERT_EQ(wallHooks.collisions.size(), 1u);
    EXPECT_LT(moverHooks.collisions[0].GetContact(0).normal.x, -0.99f);
    EXPECT_GT(wallHooks.collisions[0].GetContact(0).normal.x, 0.99f);
    // The wall is told the speed it was hit with, not what was left after.
    EXPECT_NEAR(glm::length(wallHooks.collisions[0].relativeVelocity), 6.0f, 0.1f);
    // The wall's face is at x = 4.5 and the mover is 0.5 deep on that side, so it stops at 4.
    // Unhindered it would have gone 7.2 m.
    EXPECT_LT(mover.transform().position().x, 4.01f) << "the wall stopped it";
}

TEST_F(PhysicsTest, ContactIsReportedAgainAfterTheBodiesPartAndMeetAgain) {
    GameObject& wall = MakeBox("Wall", Vec3(3, 1, 0), Vec3(1, 4, 4));
    auto& wallHooks = wall.AddComponent<PhysicsHookRecorder>();
    GameObject& ball = MakeBox("Ball", Vec3(0, 1, 0), Vec3(1, 1, 1));
    Rigidbody& body = AddBody(ball, false);

    body.SetVelocity(Vec3(4, 0, 0));
    PhysicsStep(40);
    // Twenty steps back at 4 m/s open a gap of up to 1.6 m, which ends the contact; the 3.2 m that
    // follow are enough to close it again.
    body.SetVelocity(Vec3(-4, 0, 0));
    PhysicsStep(20);
    body.SetVelocity(Vec3(4, 0, 0));
    PhysicsStep(40);

    EXPECT_EQ(wallHooks.calls, (std::vector<std::string>{"hit Ball", "hit Ball"}));
}

TEST_F(PhysicsTest, HandlerThatDeactivatesWhatHitItDoesNotBreakTheStep) {
    struct RemoveWhatHitsMe : Component {
        // This takes a body out of the world while the step is still reporting contacts. Both
        // crates fall from the same height, so the second contact is due at about the same moment
        // as the first removal.
        void OnCollisionEnter(const Collision& collision) override { collision.gameObject->SetActive(false); }
    };
    GameObject& ground = MakeGround();
    ground.AddComponent<RemoveWhatHitsMe>();
    GameObject& left = MakeBox("Left", Vec3(-2, 1, 0), Vec3(1, 1, 1));
    GameObject& right = MakeBox("Right", Vec3(2, 1, 0), Vec3(1, 1, 1));
    AddBody(left);
    AddBody(right);

    PhysicsStep(60);

    EXPECT_FALSE(left.activeSelf());
    EXPECT_FALSE(right.activeSelf());
    EXPECT_EQ(Physics::WorldObjectCount(), 1u);
}

// A free body turned kinematic (a crate lift) keeps what lands on it, while other bodies come and
// go around it: the step must not take it for a member of some group of free bodies it once was.
TEST_F(PhysicsTest, ACrateLandsAndStaysOnALiftThatWasAFreeBodyBefore) {
    MakeGround();
    std::vector<GameObject*> floating;
    for (int i = 0; i < 3; ++i) {
        floating.push_back(&MakeBox("Floating" + std::to_string(i), Vec3(-20.0f - 5 * i, 3, 0), Vec3(1)));
        AddBody(*floating.back(), false);
    }
    GameObject& lift = MakeBox("Lift", Vec3(0, 3, 0), Vec3(4, 0.5f, 4));
    Rigidbody& liftBody = AddBody(lift, false);
    // The lift has to be stepped as a free body before it turns kinematic, or it would never have
    // been one in the world's eyes.
    PhysicsStep(3);
    liftBody.isKinematic = true;
    PhysicsStep(3);
    // Removing a free body after the lift has changed kind makes the world's set of free bodies
    // change around it.
    GameObject::Destroy(floating[0]);
    GameObject& crate = MakeBox("Crate", Vec3(0, 4.5f, 0), Vec3(1));
    AddBody(crate);

    PhysicsStep(100);

    // The lift's top is at 3 + 0.25 and the crate's centre 0.5 above that.
    EXPECT_NEAR(crate.transform().position().y, 3.75f, 0.05f) << "resting on the lift's top face";
}
