#include "PhysicsTest.h"
#include <algorithm>
#include <cmath>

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
