#include <string>
#include <vector>

#include "PhysicsTest.h"
#include "platform/physics/Physics.h"

// A kinematic body moved by code is boxed from what its Rigidbody keeps of its shape, a free one by
// Bullet from the shape itself: put in the same place, the two must get the same box to the last
// bit, however they are turned, with one part or two, and once the kinematic one was made free and
// kinematic again.
TEST_F(PhysicsTest, AKinematicBodyMovedByCodeIsBoxedAsBulletBoxesAFreeOne) {
    std::vector<Rigidbody*> bodies;
    for (bool kinematic : {true, false}) {
        GameObject& car = MakeBox(kinematic ? "Kinematic" : "Free", Vec3(0, 1, 0), Vec3(1.8f, 1.4f, 4));
        car.GetComponent<BoxCollider>()->center = Vec3(0, 0.7f, 0.3f);
        bodies.push_back(&AddBody(car, false));
        bodies.back()->isKinematic = kinematic;
    }
    PhysicsStep();
    int moves = 0;
    auto placeAndCompare = [&](const std::string& what) {
        ++moves;
        const Vec3 position(moves * 0.37f, 1 + moves * 0.01f, moves * 0.53f);
        const Quat rotation = EulerDegrees(moves * 37.0f, moves * 53.0f, moves * 11.0f);
        for (Rigidbody* body : bodies) body->transform().SetPositionAndRotation(position, rotation);
        std::vector<SolidBounds> found;
        Physics::BodySolidsInBox(Vec3(-100), Vec3(100), LayerMask::kEverything, {}, found);
        ASSERT_GE(found.size(), 2u) << what;
        const SolidBounds& kinematic = found.front();
        const SolidBounds& free = found.back();
        ASSERT_NE(kinematic.pushed, free.pushed) << what;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(kinematic.min[axis], free.min[axis]) << what << ", move " << moves << ", axis " << axis;
            EXPECT_EQ(kinematic.max[axis], free.max[axis]) << what << ", move " << moves << ", axis " << axis;
        }
    };
    for (int i = 0; i < 12; ++i) placeAndCompare("one part");
    for (Rigidbody* body : bodies) MakeBox("Roof", Vec3(0, 2.4f, 0), Vec3(1, 0.5f, 1.5f), &body->gameObject());
    for (int i = 0; i < 3; ++i) placeAndCompare("two parts");
    bodies.front()->isKinematic = false;
    PhysicsStep();
    bodies.front()->isKinematic = true;
    PhysicsStep();
    for (int i = 0; i < 3; ++i) placeAndCompare("kinematic again");
}
