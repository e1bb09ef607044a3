/*
 * Checks how rigid bodies move and how colliders are tied to them, by building small scenes,
 * changing them between steps and comparing the outcome with numbers worked out by hand. The
 * expected values rest on a step of 0.02 s, so 50 steps make one second. Changes to bodies,
 * transforms and parents are generally followed by a step before the result is read back from
 * transforms, velocities or ray hits. Tests that loop over cases reset the engine first, since
 * each case puts its ball in the same spot.
 */
#include <cmath>

#include "PhysicsTest.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

namespace {

// Gives an object with a collider but no body; each test adds the body itself and so picks whether
// gravity applies.
GameObject& FloatingBall(const Vec3& position = Vec3(0, 5, 0)) {
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition(position);
    ball.AddComponent<SphereCollider>();
    return ball;
}

}  // namespace

TEST_F(PhysicsTest, DragSlowsTheBodyAsTheGameExpects) {
    struct Case {
        float drag;
        float seconds;
        float minSpeed, maxSpeed;
    };
    // From 10 m/s: 0.01 rolls on, 5 stops within a second, 20 freezes in a fifth of one.
    const Case cases[] = {{0.01f, 1, 9.85f, 9.95f}, {5, 1, 0, 0.1f}, {20, 0.2f, 0, 0.4f}, {0, 1, 10, 10}};
    for (const Case& c : cases) {
        Engine::Reset();
        GameObject& ball = FloatingBall();
        Rigidbody& body = AddBody(ball, false);
        body.drag = c.drag;
        body.SetVelocity(Vec3(10, 0, 0));
        // Rounded rather than cut off, because 0.2f / 0.02f may land just under 10 and lose a
        // step.
        int steps = static_cast<int>(std::lround(c.seconds / 0.02f));
        PhysicsStep(steps);

        // Each step divides the speed by 1 + drag * 0.02. Drag 5 leaves 10 / 1.1^50, about 0.085,
        // and drag 20 over 10 steps leaves 10 / 1.4^10, about 0.35, both inside the bounds in the
        // table.
        float expected = 10 * std::pow(1 / (1 + c.drag * 0.02f), static_cast<float>(steps));
        EXPECT_NEAR(body.velocity().x, expected, 1e-3f) << "drag " << c.drag;
        EXPECT_GE(body.velocity().x, c.minSpeed) << "drag " << c.drag;
        EXPECT_LE(body.velocity().x, c.maxSpeed) << "drag " << c.drag;
    }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirOwnMeasure) {
    struct Case {
        ForceMode mode;
        float pushPerStep;
        int steps;
        float expectedSpeed;  // on a 2 kg body
    };
    const Case cases[] = {
        {ForceMode::Force, 10, 50, 5},           // 10 N for a second
        {ForceMode::Acceleration, 10, 50, 10},   // 10 m/s² for a second
        {ForceMode::Impulse, 10, 1, 5},          // 10 N·s at once
        {ForceMode::VelocityChange, 10, 1, 10},  // whatever the mass
    };
    for (const Case& c : cases) {
        Engine::Reset();
        GameObject& ball = FloatingBall();
        Rigidbody& body = AddBody(ball, false);
        body.mass = 2;
        body.drag = 0;
        for (int i = 0; i < c.steps; ++i) {
            // A push lasts for one step only, so the lasting modes have to be given it again
            // before every step: 10 N on 2 kg adds 10 / 2 * 0.02 = 0.1 m/s each time, 5 m/s after
            // 50.
            body.AddForce(Vec3(0, 0, c.pushPerStep), c.mode);
            PhysicsStep();
        }
        EXPECT_NEAR(body.velocity().z, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
    }
}

TEST_F(PhysicsTest, TorqueSpinsAndOffCentreForceAlsoTurns) {
    GameObject& ball = FloatingBall();
    Rigidbody& body = AddBody(ball, false);
    body.angularDrag = 0;
    body.AddTorque(Vec3(0, 1, 0), ForceMode::VelocityChange);
    PhysicsStep();
    EXPECT_NEAR(body.angularVelocity().y, 1.0f, 1e-4f);

    // Clears the first spin, so that the turn read below comes from the off-centre push alone.
    body.SetAngularVelocity(Vec3(0));
    // The arm (1, 0, 0) crossed with the push (0, 0, 1) gives (0, -1, 0), hence a negative turn
    // about y. The mass is not set here, so the 0.9 bound on speed leans on it being about 1 kg.
    body.AddForceAtPosition(Vec3(0, 0, 1), ball.transform().position() + Vec3(1, 0, 0), ForceMode::Impulse);
    PhysicsStep();
    EXPECT_GT(body.velocity().z, 0.9f);
    EXPECT_LT(body.angularVelocity().y, -0.1f)
        << "pushing its right side forwards turns it about up by r x F";
}

TEST_F(PhysicsTest, GravityPullsOnlyBodiesThatUseIt) {
    GameObject& falling = FloatingBall(Vec3(0, 5, 0));
    AddBody(falling, true);
    GameObject& floating = FloatingBall(Vec3(5, 5, 0));
    AddBody(floating, false);
    PhysicsStep(50);
    // The exact fall is 4.905 m, but updating speed before position in 50 steps gives about 5.003
    // m; the tolerance leaves room for that.
    EXPECT_NEAR(falling.transform().position().y, 5 - 0.5f * 9.81f, 0.25f);
    EXPECT_FLOAT_EQ(floating.transform().position().y, 5.0f);
}

TEST_F(PhysicsTest, NewGravityReachesBodiesAlreadyFalling) {
    // The world outlives the test: put gravity back however the test ends.
    struct RestoreGravity {
        // Read on construction, so this object must be declared before gravity is changed.
        Vec3 saved = Physics::gravity();
        ~RestoreGravity() { Physics::SetGravity(saved); }
    } restore;
    GameObject& ball = FloatingBall(Vec3(0, 5, 0));
    Rigidbody& body = AddBody(ball);
    PhysicsStep();
    Physics::SetGravity(Vec3(0, 0, 0));
    // Holds the speed from one step of the old gravity. Ten more steps of it would add about 2
    // m/s, far beyond the tolerance.
    Vec3 before = body.velocity();
    PhysicsStep(10);
    EXPECT_NEAR(body.velocity().y, before.y, 1e-4f);
    EXPECT_EQ(Physics::gravity(), Vec3(0));
}

TEST_F(PhysicsTest, KinematicCanBeSwitchedAnyTime) {
    MakeGround();
    GameObject& bike = FloatingBall(Vec3(0, 5, 0));
    Rigidbody& body = AddBody(bike);
    body.isKinematic = true;
    PhysicsStep(25);
    EXPECT_FLOAT_EQ(bike.transform().position().y, 5.0f) << "kinematic bodies do not fall";

    body.isKinematic = false;
    // Half a second of falling covers about 1.28 m, which brings the ball to roughly 3.7.
    PhysicsStep(25);
    float afterFalling = bike.transform().position().y;
    EXPECT_LT(afterFalling, 4.0f);

    // The motorbike's hard brake: frozen in mid-air, then released.
    body.isKinematic = true;
    body.drag = 20;
    body.SetVelocity(Vec3(0));
    PhysicsStep(25);
    EXPECT_FLOAT_EQ(bike.transform().position().y, afterFalling);
    body.isKinematic = false;
    body.drag = 0.01f;
    PhysicsStep(100);
    EXPECT_NEAR(bike.transform().position().y, 0.5f, 0.05f) << "it lands on the ground";
}

TEST_F(PhysicsTest, KinematicGlidePushesADynamicBodyAside) {
    MakeGround();
    GameObject& pusher = MakeBox("Pusher", Vec3(-3, 1, 0), Vec3(1, 2, 2));
    AddBody(pusher).isKinematic = true;
    GameObject& crate = MakeBox("Crate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    AddBody(crate);
    for (int i = 0; i < 50; ++i) {
        // The target is taken from the transform after the last step, so the pusher gains 0.1 m a
        // step. Its front face starts at -2.5, reaches the crate at -0.5 after 20 steps and ends
        // near 2.5.
        pusher.GetComponent<Rigidbody>()->MovePosition(pusher.transform().position() + Vec3(0.1f, 0, 0));
        PhysicsStep();
    }
    EXPECT_GT(crate.transform().position().x, 1.0f);
}

TEST_F(PhysicsTest, TeleportCarriesTheBodyAndKeepsItsVelocity) {
    MakeGround();
    GameObject& van = MakeBox("Van", Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    Rigidbody& body = AddBody(van);
    PhysicsStep(50);  // settled, likely asleep

    van.transform().SetPosition(Vec3(40, 5, 0));
    PhysicsStep();
    EXPECT_NEAR(van.transform().position().x, 40.0f, 1e-3f);
    // One step of falling is only about 4 mm, yet a body left asleep by the move would still be at
    // exactly 5.
    EXPECT_LT(van.transform().position().y, 5.0f) << "it falls from where it was put";
    PhysicsStep(100);
    EXPECT_NEAR(van.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(van.transform().position().x, 40.0f, 1e-2f);
    EXPECT_FALSE(body.isKinematic);
}

TEST_F(PhysicsTest, StaticColliderFollowsTheObjectItIsParentedTo) {
    GameObject& carrier = GameObject::Create("Carrier");
    GameObject& parcel = MakeBox("Parcel", Vec3(0, 1, 0), Vec3(1, 1, 1));
    // Puts the parcel into the world on its own first, so the later move has to reach a collider
    // that already stands there.
    PhysicsStep();
    parcel.SetParent(&carrier);
    carrier.transform().SetPosition(Vec3(10, 0, 0));
    PhysicsStep();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(10, 10, 0), Vec3(0, -1, 0), 50, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Parcel");
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsTest, ColliderParentedUnderABodyBecomesOneOfItsParts) {
    GameObject& van = MakeBox("Van", Vec3(0, 5, 0), Vec3(2, 1, 4));
    Rigidbody& body = AddBody(van, false);
    GameObject& parcel = MakeBox("Parcel", Vec3(0, 6, 0), Vec3(0.5f, 0.5f, 0.5f));
    PhysicsStep();
    EXPECT_EQ(parcel.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);

    parcel.SetParent(&van);
    body.SetVelocity(Vec3(5, 0, 0));
    PhysicsStep(50);

    EXPECT_EQ(parcel.GetComponent<BoxCollider>()->attachedRigidbody(), &body);
    EXPECT_NEAR(parcel.transform().position().x, 5.0f, 0.05f);
    RaycastHit hit;
    // Starts above the parcel, so its top is met before the van underneath. The hit names the
    // parcel's collider but the van's body.
    ASSERT_TRUE(Physics::Raycast(parcel.transform().position() + Vec3(0, 5, 0), Vec3(0, -1, 0), 50, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Parcel");
    EXPECT_EQ(hit.rigidbody, &body);
}

// A body that comes takes the colliders below it as its parts, one that goes
// hands them to the next body up or leaves them standing, and an object
// switched off and on again comes back whole. The world is looked at from
// both ends: which body a collider names, and which one a ray meets.
TEST_F(PhysicsTest, BodiesComingAndGoingTakeAndLeaveTheCollidersBelowThem) {
    MakeGround();
    GameObject& van = MakeBox("Van", Vec3(0, 5, 0), Vec3(2, 1, 4));
    GameObject& crate = MakeBox("Crate", Vec3(0, 6, 0), Vec3(1, 1, 1), &van);
    GameObject& label = MakeBox("Label", Vec3(0, 7, 0), Vec3(0.4f, 0.4f, 0.4f), &crate);
    // Bystanders from x = 10 to 67, out of reach of the probes at x = 0.
    for (int x = 0; x < 20; ++x) MakeBox("Post", Vec3(x * 3.0f + 10, 1, 0), Vec3(0.5f, 2, 0.5f));
    PhysicsStep();
    auto bodyMet = [](const Vec3& above) {
        RaycastHit hit;
        // The ray runs from 0.5 above the given point to 0.5 below it. For 7.2, the label's top,
        // it ends at 6.7 and cannot reach the crate's top at 6.5. Null means either a miss or a
        // collider without a body.
        return Physics::Raycast(above + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), 1, hit) ? hit.rigidbody : nullptr;
    };
    auto bodyOf = [](GameObject& object) { return object.GetComponent<BoxCollider>()->attachedRigidbody(); };

    Rigidbody& vanBody = AddBody(van, false);
    // Kinematic keeps the stack still, so the fixed probe heights stay right throughout.
    vanBody.isKinematic = true;
    PhysicsStep();
    EXPECT_EQ(bodyOf(label), &vanBody) << "a body added over standing colliders";
    EXPECT_EQ(bodyMet(Vec3(0, 7.2f, 0)), &vanBody);

    Rigidbody& crateBody = AddBody(crate, false);
    crateBody.isKinematic = true;
    PhysicsStep();
    EXPECT_EQ(bodyOf(label), &crateBody) << "a nearer body added below the first";
    EXPECT_EQ(bodyOf(van), &vanBody);
    EXPECT_EQ(bodyMet(Vec3(0, 7.2f, 0)), &crateBody);

    crateBody.SetEnabled(false);
    PhysicsStep();
    EXPECT_EQ(bodyOf(label), &vanBody) << "the nearer body switched off";
    EXPECT_EQ(bodyMet(Vec3(0, 7.2f, 0)), &vanBody);

    van.SetActive(false);
    PhysicsStep();
    EXPECT_EQ(bodyMet(Vec3(0, 7.2f, 0)), nullptr) << "switched off, nothing is met";
    van.SetActive(true);
    PhysicsStep();
    EXPECT_EQ(bodyOf(label), &vanBody) << "switched on again";
    EXPECT_EQ(bodyMet(Vec3(0, 7.2f, 0)), &vanBody);
    // At z = 1.5 the ray passes beside the crate, which ends at 0.5, and meets the van's own roof.
    EXPECT_EQ(bodyMet(Vec3(0, 5.5f, 1.5f)), &vanBody);

    vanBody.SetEnabled(false);
    PhysicsStep();
    EXPECT_EQ(bodyOf(label), nullptr) << "no body left above";
    RaycastHit hit;
    // The ray is cast directly here because bodyMet would give null for a miss as well; the label
    // must be there and have no body.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 7.7f, 0), Vec3(0, -1, 0), 1, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Label");
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsTest, BadMassIsLoggedAndTreatedAsOneKilogram) {
    GameObject& ball = FloatingBall();
    Rigidbody& body = AddBody(ball, false);
    body.mass = 0;
    body.AddForce(Vec3(3, 0, 0), ForceMode::Impulse);
    PhysicsStep();
    EXPECT_TRUE(Logged("has mass 0; using 1"));
    // 3 N·s on the substituted 1 kg gives 3 m/s.
    EXPECT_NEAR(body.velocity().x, 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, ResetAndDestroyLeaveNoBulletObjectsBehind) {
    MakeGround();
    GameObject& van = MakeBox("Van", Vec3(0, 2, 0), Vec3(2, 1, 4));
    AddBody(van);
    MakeBox("Mirror", Vec3(1, 2, 0), Vec3(0.2f, 0.2f, 0.2f), &van);
    MakeZone("Zone", Vec3(0, 1, 0), Vec3(3, 3, 3));
    PhysicsStep(5);
    // The mirror is a part of the van's body and adds no world object of its own.
    EXPECT_EQ(Physics::WorldObjectCount(), 3u) << "ground, van body, zone";

    GameObject::Destroy(&van);
    PhysicsStep();
    EXPECT_EQ(Physics::WorldObjectCount(), 2u);

    Engine::Reset();
    // Read with no step in between, so the reset itself has to empty the world.
    EXPECT_EQ(Physics::WorldObjectCount(), 0u);
}
