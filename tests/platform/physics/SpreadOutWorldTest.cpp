// Physics over a whole city: things far from one another, far from the
// middle, on the far side of zero, straddling the squares the world files its
// objects in, moved a long way by code, or come and gone in numbers.
#include <string>
#include <vector>

#include "PhysicsTest.h"
#include "platform/physics/Physics.h"

namespace {

struct RayCase {
    const char* name;
    Vec3 box;  // where a 2 m box stands
    Vec3 origin, direction;
    float reach;
    float distance;  // to the box's near face
};

}  // namespace

// A ray meets the box however many of the world's squares lie between them,
// and an overlap around the box finds it wherever it stands.
TEST_F(PhysicsTest, QueriesFindWhatStandsAnywhereAlongThemInACityWideWorld) {
    const RayCase cases[] = {
        {"a long ray down a street", Vec3(300, 1, 0), Vec3(0, 1, 0), Vec3(1, 0, 0), 500, 299},
        {"a diagonal ray", Vec3(200, 1, 200), Vec3(0, 1, 0), Vec3(1, 0, 1), 500, 281.428f},
        {"on the far side of zero", Vec3(-250, 1, -90), Vec3(-250, 1, 0), Vec3(0, 0, -1), 200, 89},
        {"a box on a square's edge, from its left", Vec3(32, 1, 5), Vec3(20, 1, 5), Vec3(1, 0, 0), 20, 11},
        {"a box on a square's edge, from its right", Vec3(32, 1, 5), Vec3(44, 1, 5), Vec3(-1, 0, 0), 20, 11},
        {"far out of town", Vec3(2e5f, 1, 0), Vec3(2e5f - 50, 1, 0), Vec3(1, 0, 0), 100, 49},
        {"the longest ray there is", Vec3(90000, 1, 0), Vec3(0, 1, 0), Vec3(1, 0, 0), 1e9f, 89999},
    };
    for (const RayCase& c : cases) {
        Engine::Reset();
        // Street lamps over a town a kilometre across, high above the rays.
        for (int x = -12; x <= 12; ++x)
            for (int z = -12; z <= 12; ++z) MakeBox("Lamp", Vec3(x * 40.0f + 20, 8, z * 40.0f + 20), Vec3(2));
        MakeBox("Box", c.box, Vec3(2, 2, 2));
        PhysicsStep();

        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, c.reach, hit)) << c.name;
        EXPECT_EQ(hit.collider->gameObject().name, "Box") << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 0.05f) << c.name;
        const std::vector<Collider*> around = Physics::OverlapSphere(c.box, 0.5f);
        ASSERT_EQ(around.size(), 1u) << c.name;
        EXPECT_EQ(around[0]->gameObject().name, "Box") << c.name;
    }
}

// Moved by code across the city, a body is found where it went, no longer
// where it was, and what it meets there is told.
TEST_F(PhysicsTest, BodyMovedAcrossTheCityIsMetWhereItWentAndNotWhereItWas) {
    MakeGround();
    GameObject& zone = MakeZone("Zone", Vec3(150, 1, -120), Vec3(4, 2, 4));
    auto& zoneHooks = zone.AddComponent<PhysicsHookRecorder>();
    GameObject& car = MakeBox("Car", Vec3(0, 1, 0), Vec3(1.8f, 1.4f, 4));
    Rigidbody& body = AddBody(car, false);
    body.isKinematic = true;
    PhysicsStep(2);

    car.transform().SetPosition(Vec3(150, 1, -130));
    PhysicsStep();
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(0, 1, 0), 0.5f).empty());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(150, 10, -130), Vec3(0, -1, 0), 20, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Car");

    for (int i = 0; i < 200; ++i) {
        body.MovePosition(car.transform().position() + Vec3(0, 0, 0.1f));
        PhysicsStep();
    }
    EXPECT_EQ(zoneHooks.calls, (std::vector<std::string>{"enter Car", "exit Car"}));
}

// A body moved a step at a time stays in the squares it was filed in: rays,
// overlaps and a zone carried over it find it where it is now, not where it stood.
TEST_F(PhysicsTest, BodyMovedWithinItsSquareIsMetWhereItIsNow) {
    for (int x = -12; x <= 12; ++x)
        for (int z = -12; z <= 12; ++z) MakeBox("Lamp", Vec3(x * 40.0f + 20, 8, z * 40.0f + 20), Vec3(2));
    GameObject& car = MakeBox("Car", Vec3(8, 1, 5), Vec3(1.8f, 1.4f, 4));
    Rigidbody& body = AddBody(car, false);
    body.isKinematic = true;
    GameObject& zone = MakeZone("Zone", Vec3(3, 1, 12), Vec3(2, 2, 2));
    AddBody(zone, false).isKinematic = true;
    auto& zoneHooks = zone.AddComponent<PhysicsHookRecorder>();
    PhysicsStep();

    for (int i = 0; i < 5; ++i) {
        body.MovePosition(car.transform().position() + Vec3(0, 0, 1));
        PhysicsStep();
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(8, 10, 4), Vec3(0, -1, 0), 20, hit)) << "where it stood";
    ASSERT_TRUE(Physics::Raycast(Vec3(8, 10, 11.5f), Vec3(0, -1, 0), 20, hit)) << "where it is";
    EXPECT_EQ(hit.collider->gameObject().name, "Car");
    const std::vector<Collider*> around = Physics::OverlapSphere(Vec3(8, 1, 11.5f), 0.5f);
    ASSERT_EQ(around.size(), 1u);
    EXPECT_EQ(around[0]->gameObject().name, "Car");

    zone.transform().SetPosition(Vec3(8, 1, 10));
    PhysicsStep();
    EXPECT_EQ(zoneHooks.calls, (std::vector<std::string>{"enter Car"}));
}

// Bodies dropped here and there, far apart, each land on the post under them
// rather than fall through it to the ground.
TEST_F(PhysicsTest, BodiesDroppedAcrossTheCityLandOnThePostsUnderThem) {
    MakeGround();
    const std::vector<Vec3> spots = {{0, 0, 0}, {-170, 0, 35}, {120, 0, -150}, {15.9f, 0, 16.1f}, {190, 0, 190}};
    std::vector<GameObject*> crates;
    for (const Vec3& spot : spots) {
        MakeBox("Post", spot + Vec3(0, 1, 0), Vec3(1, 2, 1));
        GameObject& crate = MakeBox("Crate", spot + Vec3(0, 4, 0), Vec3(0.5f, 0.5f, 0.5f));
        AddBody(crate);
        crates.push_back(&crate);
    }
    PhysicsStep(150);
    for (size_t i = 0; i < spots.size(); ++i)
        EXPECT_NEAR(crates[i]->transform().position().y, 2.25f, 0.05f) << "crate " << i;
}

// Many come and half of them go again: queries find exactly those left, and
// the ones that went leave nothing behind.
TEST_F(PhysicsTest, ObjectsComeAndGoInNumbersAndQueriesSeeOnlyThoseLeft) {
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 40; ++i) boxes.push_back(&MakeBox("Box" + std::to_string(i), Vec3(i * 10.0f, 1, 0), Vec3(1)));
    PhysicsStep();
    for (int i = 0; i < 40; i += 2) GameObject::Destroy(boxes[i]);
    PhysicsStep();
    for (int i = 40; i < 50; ++i) boxes.push_back(&MakeBox("Box" + std::to_string(i), Vec3(i * 10.0f, 1, 0), Vec3(1)));
    PhysicsStep();

    for (int i = 0; i < 50; ++i) {
        const std::vector<Collider*> found = Physics::OverlapSphere(Vec3(i * 10.0f, 1, 0), 0.4f);
        const bool left = i >= 40 || i % 2 == 1;
        ASSERT_EQ(found.size(), left ? 1u : 0u) << "box " << i;
        if (left) {
            EXPECT_EQ(found[0]->gameObject().name, "Box" + std::to_string(i));
        }
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(-5, 1, 0), Vec3(1, 0, 0), 1000, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Box1");
}

// More in one square than its list first has room for: each is found where it stands, a ray meets
// the first of the row, and those that went leave nothing behind for the rest.
TEST_F(PhysicsTest, ACrowdedSquareKeepsEveryOneOfItsObjects) {
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 40; ++i)
        boxes.push_back(&MakeBox("Box" + std::to_string(i), Vec3(97 + i * 0.35f, 1, 5), Vec3(0.2f)));
    PhysicsStep();
    for (int i = 0; i < 40; i += 3) GameObject::Destroy(boxes[i]);
    PhysicsStep();

    for (int i = 0; i < 40; ++i) {
        const std::vector<Collider*> found = Physics::OverlapSphere(Vec3(97 + i * 0.35f, 1, 5), 0.05f);
        const bool left = i % 3 != 0;
        ASSERT_EQ(found.size(), left ? 1u : 0u) << "box " << i;
        if (left) {
            EXPECT_EQ(found[0]->gameObject().name, "Box" + std::to_string(i));
        }
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(96, 1, 5), Vec3(1, 0, 0), 20, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Box1");
}
