/*
 * Checks what collider shapes look like to the physics world, mostly by casting rays straight down
 * and comparing the height they meet with one worked out by hand. Box, sphere and capsule share
 * one table; meshes have tests of their own for slopes, bad indices and bodies. Some tests change
 * a shape and query at once, others step the world first so that bodies move.
 */
#include <functional>

#include "PhysicsTest.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

TEST_F(PhysicsTest, ShapesHaveTheirSizeCentreAndScale) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        Vec3 scale;
        float top;  // where a ray straight down from above first meets it
    };
    // Each top is half the shape's height times its scale, for an object at the origin: the scaled
    // box gives 2 * 3 / 2 = 3, the box off centre 1 + 0.5 = 1.5. The standing capsule's 0.9 shows
    // that height includes the round ends; with radius 0.3 added on it would be 1.2.
    const Case cases[] = {
        {"box", [](GameObject& o) { o.AddComponent<BoxCollider>().size = Vec3(1, 2, 1); }, Vec3(1), 1},
        {"scaled box", [](GameObject& o) { o.AddComponent<BoxCollider>().size = Vec3(1, 2, 1); },
         Vec3(1, 3, 1), 3},
        {"box off centre",
         [](GameObject& o) {
             auto& box = o.AddComponent<BoxCollider>();
             box.center = Vec3(0, 1, 0);
             box.size = Vec3(1, 1, 1);
         },
         Vec3(1), 1.5f},
        {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().radius = 0.75f; }, Vec3(1), 0.75f},
        {"scaled sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().radius = 0.5f; }, Vec3(2), 1},
        {"standing capsule",
         [](GameObject& o) {
             auto& capsule = o.AddComponent<CapsuleCollider>();
             capsule.radius = 0.3f;
             capsule.height = 1.8f;
         },
         Vec3(1), 0.9f},
        {"lying capsule",
         [](GameObject& o) {
             auto& capsule = o.AddComponent<CapsuleCollider>();
             capsule.radius = 0.3f;
             capsule.height = 4;
             capsule.direction = CapsuleCollider::Z;
         },
         Vec3(1), 0.3f},
    };
    for (const Case& c : cases) {
        // The shapes share one vertical line, so a taller one left from an earlier case would be
        // met first.
        Engine::Reset();
        GameObject& object = Make(c.name);
        object.transform().SetLocalScale(c.scale);
        c.add(object);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20, hit)) << c.name;
        EXPECT_NEAR(hit.point.y, c.top, 0.01f) << c.name;
    }
}

TEST_F(PhysicsTest, CapsuleLiesAlongItsDirection) {
    GameObject& pole = Make("Pole");
    auto& capsule = pole.AddComponent<CapsuleCollider>();
    capsule.radius = 0.2f;
    capsule.height = 6;
    capsule.direction = CapsuleCollider::X;
    RaycastHit hit;
    // The pole reaches 3 m either way along x, so 2.7 is still on it; along z it reaches just its
    // radius of 0.2.
    EXPECT_TRUE(Physics::Raycast(Vec3(2.7f, 10, 0), Vec3(0, -1, 0), 20, hit)) << "near its end";
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 2.7f), Vec3(0, -1, 0), 20, hit)) << "across it";
}

TEST_F(PhysicsTest, ShapeChangesTakeEffectAtTheNextQuery) {
    GameObject& zone = MakeZone("Zone", Vec3(0, 1, 0), Vec3(1, 1, 1));
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(3, 1, 0), 0.5f).empty());
    // No step runs between the change and the query. The sphere spans x 2.5 to 3.5: the zone first
    // ends at 0.5, at size 8 it reaches 4, and halved by the scale it ends at 2.
    zone.GetComponent<BoxCollider>()->size = Vec3(8, 1, 1);
    EXPECT_EQ(Physics::OverlapSphere(Vec3(3, 1, 0), 0.5f).size(), 1u);
    zone.transform().SetLocalScale(Vec3(0.5f, 1, 1));
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(3, 1, 0), 0.5f).empty());
}

TEST_F(PhysicsTest, MeshRampCarriesABoxAndAnswersRays) {
    // A ramp rising 5 m over 10 m along +z.
    GameObject& ramp = Make("Ramp");
    // Both triangles are wound so that their normals point up and back along -z. The height is z /
    // 2, hence 2.0 under the ray at z = 4.
    ramp.AddComponent<MeshCollider>().SetMesh({{-5, 0, 0}, {5, 0, 0}, {5, 5, 10}, {-5, 5, 10}},
                                              {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 20, 4), Vec3(0, -1, 0), 30, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 2 / std::sqrt(5.0f), 1e-3f);
    EXPECT_LT(hit.normal.z, 0.0f) << "the slope faces back down the ramp";

    GameObject& crate = MakeBox("Crate", Vec3(0, 4, 5), Vec3(1, 1, 1));
    AddBody(crate);
    PhysicsStep(30);
    EXPECT_GT(crate.transform().position().y, 2.0f) << "it came down on the ramp, not through it";
}

TEST_F(PhysicsTest, MeshWithBadIndicesKeepsItsGoodTriangles) {
    GameObject& floor = Make("Floor");
    auto& mesh = floor.AddComponent<MeshCollider>();
    // Seven indices for four vertices: 0, 2, 1 is good, 0, 3, 9 names a vertex that is not there,
    // and the last 1 starts a triangle it cannot finish. The good one covers the half where x is
    // above z, which is why the rays go down at (2, -2) and (-2, 2).
    mesh.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 9, 1});
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Vec3(2, 5, -2), Vec3(0, -1, 0), 10, hit)) << "the good triangle";
    EXPECT_FALSE(Physics::Raycast(Vec3(-2, 5, 2), Vec3(0, -1, 0), 10, hit)) << "the dropped one";
    EXPECT_TRUE(Logged("not whole triangles"));
    EXPECT_TRUE(Logged("indices out of range"));
}

TEST_F(PhysicsTest, MeshOnABodyIsNotPartOfItButFollowsTheObject) {
    GameObject& cart = Make("Cart");
    cart.AddComponent<MeshCollider>().SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 2, 1});
    Rigidbody& body = AddBody(cart, false);
    body.SetVelocity(Vec3(5, 0, 0));
    PhysicsStep(10);
    EXPECT_TRUE(Logged("cannot be part of a body; it is static"));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cart.transform().position() + Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    // Ten steps at 5 m/s carry the cart 1 m. Along z = 0 the triangle is 1 m wide, so it now spans
    // x 0.5 to 1.5 and clears the origin.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit)) << "not left behind";
}

TEST_F(PhysicsTest, ZoneOnAMovingBodySweepsOverWhatItPasses) {
    GameObject& post = MakeBox("Post", Vec3(0, 1, 3), Vec3(0.3f, 2, 0.3f));
    auto& postHooks = post.AddComponent<PhysicsHookRecorder>();
    GameObject& van = MakeBox("Van", Vec3(-6, 1, 0), Vec3(2, 1, 4));
    AddBody(van, false).SetVelocity(Vec3(4, 0, 0));
    GameObject& zone = MakeZone("Getin", Vec3(-6, 1, 3), Vec3(1, 1, 1));
    zone.SetParent(&van);

    // Three seconds at 4 m/s take the van from x = -6 to 6. Its own side ends at z = 2, clear of
    // the post at 2.85, so the zone alone touches it.
    PhysicsStep(150);

    EXPECT_EQ(postHooks.calls, (std::vector<std::string>{"enter Getin", "exit Getin"}));
}
