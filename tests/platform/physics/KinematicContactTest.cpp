#include "PhysicsTest.h"
#include "platform/physics/CapsuleCollider.h"

// A kinematic body that code drives (a traffic car) into what stands in its
// way: each kind of thing it meets is told, and so is the car.
TEST_F(PhysicsTest, KinematicBodyDrivenIntoThingsReportsTheContactToBoth) {
    struct Case {
        const char* name;
        bool otherHasBody, otherKinematic, otherIsZone;
        const char* carHears;
    } cases[] = {
        {"a walker on its own body", true, false, false, "hit Other"},
        {"a kinematic walker", true, true, false, "hit Other"},
        {"a static post", false, false, false, "hit Other"},
        {"a zone", false, false, true, "enter Other"},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        MakeGround();
        GameObject& car = MakeBox("Car", Vec3(0, 1, 0), Vec3(1.8f, 1.4f, 4));
        Rigidbody& body = AddBody(car, false);
        body.isKinematic = true;
        auto& carHooks = car.AddComponent<PhysicsHookRecorder>();
        GameObject& other = c.otherIsZone ? MakeZone("Other", Vec3(0, 1, 6), Vec3(1, 2, 1))
                                          : MakeBox("Other", Vec3(0, 1, 6), Vec3(0.6f, 1.8f, 0.6f));
        if (c.otherHasBody) AddBody(other, !c.otherKinematic).isKinematic = c.otherKinematic;
        auto& otherHooks = other.AddComponent<PhysicsHookRecorder>();
        for (int i = 0; i < 40; ++i) {
            body.MovePosition(car.transform().position() + Vec3(0, 0, 0.1f));
            PhysicsStep();
        }
        EXPECT_NE(std::find(carHooks.calls.begin(), carHooks.calls.end(), c.carHears), carHooks.calls.end())
            << c.name;
        const std::string otherHears = std::string(c.otherIsZone ? "enter" : "hit") + " Car";
        EXPECT_NE(std::find(otherHooks.calls.begin(), otherHooks.calls.end(), otherHears), otherHooks.calls.end())
            << c.name;
    }
}
