#include <algorithm>
#include <functional>

#include "PhysicsTest.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

namespace {

struct CrossingCase {
    const char* name;
    // Builds the mover near the zone at x = 0 and returns what moves it each step.
    std::function<std::function<void(int)>(GameObject& mover)> setUp;
};

}  // namespace

class TriggerCrossingTest : public PhysicsTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(TriggerCrossingTest, GivesOneEnterAndOneExitToBothSides) {
    MakeGround();
    GameObject& zone = MakeZone("Zone", Vec3(0, 1, 0), Vec3(2, 2, 2));
    auto& zoneHooks = zone.AddComponent<PhysicsHookRecorder>();
    GameObject& mover = MakeBox("Mover", Vec3(-6, 1, 0), Vec3(0.5f, 0.5f, 0.5f));
    auto& moverHooks = mover.AddComponent<PhysicsHookRecorder>();
    auto move = GetParam().setUp(mover);

    for (int step = 0; step < 150; ++step) {
        move(step);
        PhysicsStep();
    }

    EXPECT_EQ(zoneHooks.calls, (std::vector<std::string>{"enter Mover", "exit Mover"}));
    EXPECT_EQ(moverHooks.calls, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

INSTANTIATE_TEST_SUITE_P(
    Crossings, TriggerCrossingTest,
    ::testing::Values(CrossingCase{"BodyMovesThrough",
                                   [](GameObject& mover) {
                                       AddBody(mover, false).SetVelocity(Vec3(5, 0, 0));
                                       return std::function<void(int)>([](int) {});
                                   }},
                      CrossingCase{"BodyTeleportsInAndOut",
                                   [](GameObject& mover) {
                                       AddBody(mover, false);
                                       return std::function<void(int)>([&mover](int step) {
                                           if (step == 10) mover.transform().SetPosition(Vec3(0, 1, 0));
                                           if (step == 20) mover.transform().SetPosition(Vec3(6, 1, 0));
                                       });
                                   }},
                      CrossingCase{"KinematicBodyGlidesThrough",
                                   [](GameObject& mover) {
                                       AddBody(mover).isKinematic = true;
                                       return std::function<void(int)>([&mover](int) {
                                           mover.GetComponent<Rigidbody>()->MovePosition(
                                               mover.transform().position() + Vec3(0.1f, 0, 0));
                                       });
                                   }},
                      CrossingCase{"StaticColliderMovedByCode",
                                   [](GameObject& mover) {
                                       return std::function<void(int)>(
                                           [&mover](int) { mover.transform().Translate(Vec3(0.1f, 0, 0)); });
                                   }}),
    [](const ::testing::TestParamInfo<CrossingCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TriggerMovedOverAStaticBodyReportsIt) {
    GameObject& post = MakeBox("Post", Vec3(0, 1, 0), Vec3(0.5f, 2, 0.5f));
    auto& postHooks = post.AddComponent<PhysicsHookRecorder>();
    GameObject& zone = MakeZone("Zone", Vec3(-5, 1, 0), Vec3(1, 1, 1));
    auto& zoneHooks = zone.AddComponent<PhysicsHookRecorder>();

    for (int step = 0; step < 100; ++step) {
        zone.transform().Translate(Vec3(0.1f, 0, 0));
        PhysicsStep();
    }

    EXPECT_EQ(zoneHooks.calls, (std::vector<std::string>{"enter Post", "exit Post"}));
    EXPECT_EQ(postHooks.calls, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

TEST_F(PhysicsTest, DeactivatedInsideLeavesWithoutExitAndComesBackWithEnter) {
    GameObject& zone = MakeZone("Zone", Vec3(0, 1, 0), Vec3(4, 2, 4));
    auto& zoneHooks = zone.AddComponent<PhysicsHookRecorder>();
    GameObject& rider = MakeBox("Rider", Vec3(0, 1, 0), Vec3(0.5f, 0.5f, 0.5f));
    AddBody(rider, false);
    PhysicsStep(3);

    rider.SetActive(false);
    PhysicsStep(3);
    EXPECT_EQ(zoneHooks.calls, (std::vector<std::string>{"enter Rider"}));

    rider.SetActive(true);
    PhysicsStep(3);
    EXPECT_EQ(zoneHooks.calls, (std::vector<std::string>{"enter Rider", "enter Rider"}));
}

TEST_F(PhysicsTest, DisabledZoneStopsReportingAndDestroyedMoverLeavesQuietly) {
    GameObject& zone = MakeZone("Zone", Vec3(0, 1, 0), Vec3(4, 2, 4));
    auto& zoneHooks = zone.AddComponent<PhysicsHookRecorder>();
    GameObject& rider = MakeBox("Rider", Vec3(0, 1, 0), Vec3(0.5f, 0.5f, 0.5f));
    AddBody(rider, false);
    PhysicsStep();
    zone.GetComponent<BoxCollider>()->SetEnabled(false);
    PhysicsStep();
    zone.GetComponent<BoxCollider>()->SetEnabled(true);
    PhysicsStep();
    GameObject::Destroy(&rider);
    PhysicsStep(2);

    EXPECT_EQ(zoneHooks.calls, (std::vector<std::string>{"enter Rider", "enter Rider"}));
    EXPECT_EQ(Physics::WorldObjectCount(), 1u);  // the zone alone
}

TEST_F(PhysicsTest, ZoneEnteredByABodyPartReachesTheBodyObject) {
    // A van: body on the root, its box on a child object, and its own get-in
    // zone on another child that must not report the van to itself.
    GameObject& van = Make("Van");
    van.transform().SetPosition(Vec3(-5, 1, 0));
    AddBody(van, false).SetVelocity(Vec3(4, 0, 0));
    auto& vanHooks = van.AddComponent<PhysicsHookRecorder>();
    MakeBox("Shell", Vec3(-5, 1, 0), Vec3(2, 1, 1), &van);
    GameObject& getin = MakeZone("Getin", Vec3(-5, 1, 2), Vec3(1, 1, 1));
    getin.SetParent(&van);
    GameObject& fail = MakeZone("Fail", Vec3(0, 1, 0), Vec3(1, 2, 1));
    auto& failHooks = fail.AddComponent<PhysicsHookRecorder>();

    PhysicsStep(150);

    EXPECT_EQ(vanHooks.calls, (std::vector<std::string>{"enter Fail", "exit Fail"}));
    EXPECT_EQ(failHooks.calls, (std::vector<std::string>{"enter Shell", "exit Shell"}));
    EXPECT_EQ(getin.GetComponent<BoxCollider>()->attachedRigidbody(), van.GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, ZoneThatTurnsSolidWhenHitStopsTheBody) {
    // A loose street prop: a trigger until something runs into it.
    struct TurnSolid : Component {
        void OnTriggerEnter(Collider&) override {
            gameObject().GetComponent<BoxCollider>()->isTrigger = false;
        }
    };
    GameObject& prop = MakeZone("Prop", Vec3(0, 1, 0), Vec3(1, 2, 4));
    prop.AddComponent<TurnSolid>();
    GameObject& ball = MakeBox("Ball", Vec3(-4, 1, 0), Vec3(0.5f, 0.5f, 0.5f));
    auto& ballHooks = ball.AddComponent<PhysicsHookRecorder>();
    Rigidbody& body = AddBody(ball, false);
    body.SetVelocity(Vec3(3, 0, 0));

    PhysicsStep(100);

    EXPECT_LT(ball.transform().position().x, 0.0f) << "it never passed the prop";
    ASSERT_FALSE(ballHooks.calls.empty());
    EXPECT_EQ(ballHooks.calls.front(), "enter Prop");
}

// Where a collider lies in memory depends on what the process did before (another build, the
// window's drawing threads), so the events of a step must not come in memory's order: a replay
// would meet its zones in another order than the run it was recorded from.
TEST_F(PhysicsTest, EventsOfOneStepComeInTheOrderTheCollidersWereMade) {
    // Made and thrown away first, so the colliders below take over their memory from the last freed.
    std::vector<GameObject*> spacers;
    for (int i = 0; i < 6; ++i) spacers.push_back(&MakeBox("Spacer", Vec3(100.0f + 10 * i, 1, 0), Vec3(1)));
    PhysicsStep();
    for (GameObject* spacer : spacers) GameObject::Destroy(spacer);
    PhysicsStep();

    std::vector<std::string> zonesEntered, postsHit;
    std::vector<const Collider*> made;
    for (int i = 0; i < 3; ++i) {
        GameObject& zone = MakeZone("Zone" + std::to_string(i), Vec3(0, 2, 0), Vec3(4, 4, 4));
        made.push_back(zone.GetComponent<BoxCollider>());
        zonesEntered.push_back("enter " + zone.name);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject& post = MakeBox("Post" + std::to_string(i), Vec3(-1.0f + i, 0.5f, 0), Vec3(0.5f, 1, 0.5f));
        made.push_back(post.GetComponent<BoxCollider>());
        postsHit.push_back("hit " + post.name);
    }
    if (std::is_sorted(made.begin(), made.end(), std::less<const Collider*>()))
        GTEST_SKIP() << "this allocator gave the colliders memory in the order they were made";

    // Dropped flat across the three posts inside the three zones: one step enters all, one touches all.
    GameObject& plank = MakeBox("Plank", Vec3(0, 1.2f, 0), Vec3(3, 0.2f, 0.5f));
    AddBody(plank);
    auto& hooks = plank.AddComponent<PhysicsHookRecorder>();
    for (int step = 0; step < 30 && hooks.calls.size() < 6; ++step) PhysicsStep();

    ASSERT_EQ(hooks.calls.size(), 6u) << ::testing::PrintToString(hooks.calls);
    EXPECT_EQ(std::vector<std::string>(hooks.calls.begin(), hooks.calls.begin() + 3), zonesEntered);
    EXPECT_EQ(std::vector<std::string>(hooks.calls.begin() + 3, hooks.calls.end()), postsHit);
}

TEST_F(PhysicsTest, RoundZoneSeesWhatComesInAndGoesOutWhileSomethingStaysDeepInside) {
    // A zone big enough that a body lies wholly inside it for many steps: the body's new part,
    // its leaving and one that jumps in from the zone's corner must all still be told.
    GameObject& zone = Make("Zone");
    auto& round = zone.AddComponent<SphereCollider>();
    round.radius = 6;
    round.isTrigger = true;
    auto& zoneHooks = zone.AddComponent<PhysicsHookRecorder>();
    GameObject& rider = MakeBox("Rider", Vec3(0, 0, 0), Vec3(0.5f, 0.5f, 0.5f));
    AddBody(rider, false);
    // Within the zone's box, past its rim: paired with it, not inside.
    GameObject& walker = MakeBox("Walker", Vec3(-5, 0, -5), Vec3(0.5f, 0.5f, 0.5f));
    AddBody(walker, false);
    PhysicsStep(5);
    EXPECT_EQ(zoneHooks.calls, (std::vector<std::string>{"enter Rider"}));

    MakeBox("Bag", Vec3(0, 0.5f, 0), Vec3(0.3f, 0.3f, 0.3f), &rider);
    PhysicsStep(5);
    EXPECT_EQ(zoneHooks.calls, (std::vector<std::string>{"enter Rider", "enter Bag"}));

    // Half out, the rider still overlaps and its bag, above it, still lies inside.
    rider.transform().SetPosition(Vec3(5.9f, 0, 0));
    PhysicsStep(5);
    EXPECT_EQ(zoneHooks.calls.size(), 2u);

    rider.transform().SetPosition(Vec3(5, 0, 5));
    walker.transform().SetPosition(Vec3(1, 0, 1));
    PhysicsStep(5);
    // A step tells its enters before its exits.
    EXPECT_EQ(zoneHooks.calls, (std::vector<std::string>{"enter Rider", "enter Bag", "enter Walker", "exit Rider",
                                                         "exit Bag"}));
}
