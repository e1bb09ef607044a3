#include "PhysicsTest.h"
#include <algorithm>
#include <cmath>
#include <string>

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

// A spawner zone watching waypoint zones go by: it hears them come and go,
// while the waypoints, and zones that do not watch, hear nothing of each other.
TEST_F(PhysicsTest, ZoneThatSeesZonesHearsThemAloneAndOthersStayDeaf) {
    MakeGround();
    GameObject& spawner = MakeZone("Spawner", Vec3(0, 1, 0), Vec3(4, 2, 4));
    spawner.GetComponent<BoxCollider>()->seesZones = true;
    auto& spawnerHooks = spawner.AddComponent<PhysicsHookRecorder>();
    GameObject& waypoint = MakeZone("Waypoint", Vec3(10, 1, 0), Vec3(1, 1, 1));
    auto& waypointHooks = waypoint.AddComponent<PhysicsHookRecorder>();
    GameObject& plain = MakeZone("Plain", Vec3(-10, 1, 0), Vec3(1, 1, 1));
    auto& plainHooks = plain.AddComponent<PhysicsHookRecorder>();
    PhysicsStep(2);

    waypoint.transform().SetPosition(Vec3(1, 1, 0));
    PhysicsStep(2);
    plain.transform().SetPosition(Vec3(1, 1, 0.5f));  // overlaps the waypoint and the spawner
    PhysicsStep(2);
    waypoint.transform().SetPosition(Vec3(10, 1, 0));
    PhysicsStep(2);

    EXPECT_EQ(spawnerHooks.calls, (std::vector<std::string>{"enter Waypoint", "enter Plain", "exit Waypoint"}));
    EXPECT_TRUE(waypointHooks.calls.empty());
    EXPECT_TRUE(plainHooks.calls.empty());
}

// A pushed walker with its rotation frozen stays upright; code still turns it.
TEST_F(PhysicsTest, FrozenRotationKeepsAPushedBodyUprightWhileCodeTurnsIt) {
    MakeGround();
    for (bool frozen : {false, true}) {
        GameObject& walker = MakeBox(frozen ? "Frozen" : "Free", Vec3(frozen ? 5.0f : -5.0f, 0.9f, 0), Vec3(0.5f, 1.8f, 0.5f));
        Rigidbody& body = AddBody(walker);
        body.freezeRotation = frozen;
        PhysicsStep(5);
        body.AddForceAtPosition(Vec3(300, 0, 0), walker.transform().position() + Vec3(0, 0.8f, 0), ForceMode::Impulse);
        PhysicsStep(60);
        const float tilt = glm::degrees(std::acos(std::clamp(walker.transform().up().y, -1.0f, 1.0f)));
        if (frozen) {
            EXPECT_LT(tilt, 1.0f);
            walker.transform().SetRotation(EulerDegrees(0, 90, 0));
            PhysicsStep(5);
            EXPECT_NEAR(glm::dot(walker.transform().forward(), kRight), 1.0f, 1e-3f) << "code turned it";
        } else {
            EXPECT_GT(tilt, 30.0f) << "the same push topples a free body";
        }
    }
}

// A kinematic body glided along by code moves at the speed it was moved at, which is what it pushes
// with, and stands still once code stops moving it: made kinematic from the start, turned kinematic
// after it fell as a free body, and one turned kinematic and back again among them.
TEST_F(PhysicsTest, AGlidingKinematicBodyMovesAtTheSpeedCodeMovesIt) {
    GameObject& car = MakeBox("Car", Vec3(0, 1, 0), Vec3(1.8f, 1.4f, 4));
    Rigidbody& carBody = AddBody(car, false);
    carBody.isKinematic = true;
    GameObject& crate = MakeBox("Crate", Vec3(20, 5, 0), Vec3(1));
    Rigidbody& crateBody = AddBody(crate, false);
    GameObject& van = MakeBox("Van", Vec3(-20, 1, 0), Vec3(2, 2, 4));
    Rigidbody& vanBody = AddBody(van, false);
    vanBody.isKinematic = true;
    PhysicsStep(3);
    crateBody.isKinematic = true;
    vanBody.isKinematic = false;
    PhysicsStep();
    vanBody.isKinematic = true;
    PhysicsStep();

    for (Rigidbody* body : {&carBody, &crateBody, &vanBody}) {
        const std::string name = body->gameObject().name;
        for (int i = 0; i < 3; ++i) {
            body->MovePosition(body->transform().position() + Vec3(0, 0, 0.1f));  // 5 m/s
            PhysicsStep();
        }
        EXPECT_NEAR(body->velocity().z, 5.0f, 1e-3f) << name;
        PhysicsStep();
        EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-4f) << name << " standing";
    }
}

// A kinematic body's speed is the speed code moves it at: one given a speed, or a spin, while code
// leaves it standing has it taken back at the next step, whether it stood long or just stopped.
TEST_F(PhysicsTest, AKinematicBodyGivenASpeedItDoesNotMoveAtStandsAtTheNextStep) {
    GameObject& car = MakeBox("Car", Vec3(0, 1, 0), Vec3(1.8f, 1.4f, 4));
    Rigidbody& body = AddBody(car, false);
    body.isKinematic = true;
    for (bool spin : {false, true})
        for (int glidedBefore : {0, 1}) {
            for (int i = 0; i < glidedBefore; ++i) {
                body.MovePosition(car.transform().position() + Vec3(0, 0, 0.1f));
                PhysicsStep();
            }
            PhysicsStep(3);
            if (spin)
                body.SetAngularVelocity(Vec3(0, 2, 0));
            else
                body.SetVelocity(Vec3(0, 0, 5));
            PhysicsStep();
            EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 1e-4f) << spin << glidedBefore;
            EXPECT_NEAR(glm::length(body.angularVelocity()), 0.0f, 1e-2f) << spin << glidedBefore;
        }
}
