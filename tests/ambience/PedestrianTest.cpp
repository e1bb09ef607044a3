/*
 * Runs walkers, waypoints, the spawner and the counting manager together in a stepped world, and
 * checks the results through the manager's count, the log and the objects left. The fixture builds
 * the loop and registers the templates by name. Tests then create walkers from a waypoint, or move
 * a spawner's zone over the points. New walkers are looked up after a step, through Walkers(). The
 * rest covers injury, death, a traffic car, missing settings and editing the chain of points.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "GameTest.h"
#include "ambience/Pedestrian.h"
#include "ambience/PedestrianAI_2.h"
#include "ambience/PedestrianSpawner.h"
#include "ambience/PedestrianSystemManager.h"
#include "ambience/Waypoint.h"
#include "platform/Templates.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/roads/RoadNetwork.h"
#include "platform/roads/StreetGrid.h"
#include "platform/traffic/TrafficSystem.h"

namespace {

// A square loop of four waypoints 20 m apart on a ground slab, the city's
// manager, and a walker template that leaves a body behind.
class PedestrianTest : public GameTest {
  protected:
    // The templates are registered before a test asks for a walker, and the waypoints are linked
    // before the manager gathers them at the end.
    void SetUp() override {
        GameTest::SetUp();
        Templates::Register("Walker", [](GameObject* parent) -> GameObject& {
            GameObject& walker = GameObject::Create("Walker", parent);
            walker.tag = "Pedestrian";
            auto& capsule = walker.AddComponent<CapsuleCollider>();
            capsule.radius = 0.3f;
            capsule.height = 1.8f;
            capsule.center = {0, 0.9f, 0};
            auto& body = walker.AddComponent<Rigidbody>();
            body.freezeRotation = true;
            walker.AddComponent<Animator>();
            auto& pedestrian = walker.AddComponent<Pedestrian>();
            pedestrian.walkSpeed = 1.5f;
            pedestrian.runSpeed = 4;
            pedestrian.rotationSpeed = 4;
            walker.AddComponent<PedestrianAI_2>().deadBody = "Body";
            return walker;
        });
        Templates::Register("Body", [](GameObject* parent) -> GameObject& {
            return GameObject::Create("Body", parent);
        });
        GameObject& ground = Make("Ground");
        // The slab is 1 m thick and centred at -0.5, so its top lies at y = 0. The walker's
        // capsule, 1.8 m high and centred at 0.9, then stands with its lower end on it.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {400, 1, 400};

        GameObject& city = Make("City");
        GameObject& managerObject = Make("Pedestrians", &city);
        manager = &managerObject.AddComponent<PedestrianSystemManager>();
        manager->pedestrians = {"Walker"};
        const Vec3 corners[] = {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}};
        for (const Vec3& at : corners) {
            GameObject& point = Make("Waypoint", &managerObject);
            point.tag = "Waypoint";
            point.transform().SetPosition(at + Vec3(0, 1, 0));
            auto& zone = point.AddComponent<SphereCollider>();
            zone.isTrigger = true;
            zone.radius = 0.8f;
            points.push_back(&point.AddComponent<Waypoint>());
        }
        for (size_t i = 0; i < points.size(); ++i) {
            points[i]->manager = manager;
            // The remainder closes the loop: point 3 leads to (3 + 1) % 4 = 0.
            points[i]->nextWaypoint = points[(i + 1) % points.size()];
        }
        manager->GetWaypoints();
    }

    // Makes a spawner whose trigger zone has the given radius, and remembers it in `spawner`. The
    // object is returned so that a test can move the zone over the waypoints later.
    GameObject& Spawner(const Vec3& at, float radius) {
        GameObject& object = Make("Spawner");
        object.transform().SetPosition(at);
        auto& zone = object.AddComponent<SphereCollider>();
        zone.isTrigger = true;
        zone.seesZones = true;
        zone.radius = radius;
        spawner = &object.AddComponent<PedestrianSpawner>();
        return object;
    }

    // Walkers that are switched off or waiting to be destroyed are left out, so a walker kept for
    // reuse does not show up here until it is sent out again. Empty slots in the engine's list are
    // skipped.
    std::vector<Pedestrian*> Walkers() {
        std::vector<Pedestrian*> found;
        for (const auto& object : Engine::Get().objects())
            if (object && !object->destroyRequested() && object->activeInHierarchy())
                if (auto* p = object->GetComponent<Pedestrian>()) found.push_back(p);
        return found;
    }
    // Bodies are found by the name their template gives them, and ones that are switched off count
    // too.
    int Bodies() {
        int count = 0;
        for (const auto& object : Engine::Get().objects())
            count += object && !object->destroyRequested() && object->name == "Body";
        return count;
    }

    PedestrianSystemManager* manager = nullptr;
    PedestrianSpawner* spawner = nullptr;
    std::vector<Waypoint*> points;
};

TEST_F(PedestrianTest, TheFourthCreationIsFullAndNewWalkersHeadForTheNextPoint) {
    Step();
    // The default limit lets three through, so the fourth call must leave the count alone and log
    // "FULL" once.
    for (int i = 0; i < 4; ++i) points[0]->Instatiate_Pedestrian();
    Step();
    EXPECT_EQ(manager->curPedestiansSpawned, 3);
    EXPECT_EQ(LogCount("FULL"), 1u);
    ASSERT_EQ(Walkers().size(), 3u);
    for (Pedestrian* walker : Walkers()) EXPECT_EQ(walker->target.get(), &points[1]->gameObject());
}

TEST_F(PedestrianTest, WalkersGoRoundTheLoopUprightAndNeverTurnOnTheSpot) {
    Step();
    points[0]->Instatiate_Pedestrian();
    Step();
    Pedestrian* walker = Walkers().at(0);
    // A set keeps each target once, however many frames the walker heads for it. It starts at
    // point 0 heading for point 1, so point 0 becomes its target only after three sides: 60 m, or
    // 40 s at 1.5 m/s, well within the 60 s run.
    std::set<GameObject*> headedFor;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Step();
        headedFor.insert(walker->target.get());
        // An up vector with y above 0.99 allows a tilt of about 8 degrees.
        ASSERT_GT(walker->transform().up().y, 0.99f) << "frame " << frame;
    }
    EXPECT_EQ(headedFor.size(), 4u) << "it went on to every waypoint of the loop";
    // Standing exactly on its target it keeps its heading instead of spinning.
    const Quat before = walker->transform().rotation();
    // Being its own target makes the direction to walk in zero, which gives no heading to turn to.
    walker->target = &walker->gameObject();
    Step();
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(walker->transform().rotation(), before)), 1.0f, 1e-4f);
}

TEST_F(PedestrianTest, SpawnerFillsWithWaypointsComingInAndReplacesAWalkerThatLeaves) {
    manager->maxSpawnLimit = 8;
    // With a radius of 12 the zone reaches only to x = -18, while the nearest waypoints are at x =
    // 0.
    GameObject& zone = Spawner({-30, 1, 10}, 12);  // holds nothing yet
    Step(2);
    EXPECT_EQ(manager->curPedestiansSpawned, 0);
    // Points 0 and 3 are now about 10.2 m from the centre, inside the radius of 12; points 1 and 2
    // are about 24 m away.
    zone.transform().SetPosition({-2, 1, 10});  // now holds points 0 and 3
    Step(2);
    EXPECT_EQ(manager->curPedestiansSpawned, 2);
    EXPECT_EQ(spawner->inTriggerWaypoints.size(), 2u);

    // A walker leaves the zone: it is removed, and one second later a new one
    // stands at the first waypoint collected (the last is never drawn).
    Pedestrian* leaving = Walkers().at(0);
    leaving->transform().SetPosition({60, 0, 60});
    Step(2);
    EXPECT_EQ(manager->curPedestiansSpawned, 1);
    // Together with the two steps above this makes about 0.93 s, just short of the one-second
    // delay; the next 0.2 s go past it.
    RunFor(0.9f);
    EXPECT_EQ(manager->curPedestiansSpawned, 1);
    RunFor(0.2f);
    EXPECT_EQ(manager->curPedestiansSpawned, 2);
}

// Walkers that leave are kept and sent out again, switched off meanwhile; the
// one sent out must be as new, whatever it was doing when it left.
TEST_F(PedestrianTest, AWalkerThatLeftComesBackAsNewAndAHurtOneIsGoneForGood) {
    manager->maxSpawnLimit = 8;
    GameObject& zone = Spawner({-30, 1, 10}, 12);
    Step(2);
    zone.transform().SetPosition({-2, 1, 10});  // now holds points 0 and 3
    Step(2);
    ASSERT_EQ(manager->curPedestiansSpawned, 2);

    // A Ref tells whether its object still exists, which the checks below rely on; a plain pointer
    // could not be tested after the walker is destroyed.
    Ref<Pedestrian> leaving = Walkers().at(0);
    leaving->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    // The target is cleared and the body pushed so that leftovers from the earlier life would show
    // when the walker is sent out again.
    leaving->target = nullptr;
    leaving->transform().SetPosition({60, 0, 60});
    Step(2);
    ASSERT_TRUE(leaving) << "kept, not destroyed";
    EXPECT_FALSE(leaving->gameObject().activeSelf());
    EXPECT_EQ(Walkers().size(), 1u);
    RunFor(1.1f);
    EXPECT_EQ(manager->curPedestiansSpawned, 2);
    ASSERT_TRUE(leaving->gameObject().activeInHierarchy()) << "sent out again";
    EXPECT_FALSE(leaving->isDestroyed());
    const Waypoint* at = spawner->inTriggerWaypoints.at(0).get();
    // The walker has been out for about 0.13 s, in which 1.5 m/s takes it some 0.2 m from the
    // waypoint, so half a metre is enough room.
    EXPECT_LT(glm::distance(leaving->transform().position(), at->transform().position()), 0.5f);
    EXPECT_EQ(leaving->target.get(), at->GetNextWaypoint());
    const Vec3 velocity = leaving->GetComponent<Rigidbody>()->velocity();
    // Only the horizontal speed is measured, because waypoints sit 1 m above the ground and a
    // fresh walker may still be falling.
    EXPECT_LT(std::hypot(velocity.x, velocity.z), 0.01f) << "the push it had when it left is gone";

    // A hurt walker would come back running: it is destroyed, and a new one takes its place.
    Ref<Pedestrian> hurt = leaving;
    hurt->GetComponent<PedestrianAI_2>()->TakeDamage();
    hurt->transform().SetPosition({60, 0, 60});
    Step(2);
    EXPECT_FALSE(hurt);
    RunFor(1.1f);
    EXPECT_EQ(manager->curPedestiansSpawned, 2);
    EXPECT_EQ(Walkers().size(), 2u);
}

TEST_F(PedestrianTest, HurtWalkerRunsForFiveSecondsFromTheFirstHurtOnly) {
    Step();
    points[0]->Instatiate_Pedestrian();
    Step();
    Pedestrian* walker = Walkers().at(0);
    auto* ai = walker->GetComponent<PedestrianAI_2>();
    ai->TakeDamage();
    EXPECT_EQ(walker->movementType, Pedestrian::RUN);
    EXPECT_TRUE(walker->anim->GetBool("isRunning"));
    RunFor(3);
    ai->TakeDamage();  // changes nothing: the run still ends five seconds after the first hurt
    // This ends 5.1 s after the first hurt. Had the second hurt restarted the time, the run would
    // last until 8 s and the walker would still be running here.
    RunFor(2.1f);
    EXPECT_EQ(walker->movementType, Pedestrian::WALK);
    EXPECT_TRUE(walker->anim->GetBool("isWalking"));
    EXPECT_EQ(LogCount("Pedestrian started running!"), 1u);
    EXPECT_EQ(LogCount("Pedestrian returned to idle."), 1u);
}

TEST_F(PedestrianTest, TwoHitsInOneStepKillOnceAndLeaveOneBody) {
    Step();
    points[0]->Instatiate_Pedestrian();
    Step();
    auto* ai = Walkers().at(0)->GetComponent<PedestrianAI_2>();
    ai->OnDead();
    // The second call comes before any step, so the walker object is still there to receive it. It
    // must neither lower the count again nor leave another body.
    ai->OnDead();
    Step();
    EXPECT_EQ(manager->curPedestiansSpawned, 0);
    EXPECT_EQ(Bodies(), 1);
    EXPECT_EQ(LogCount("Pedestrian is dead and will be disabled."), 1u);
}

TEST_F(PedestrianTest, ATrafficCarKillsTheWalkerInItsWay) {
    StreetGrid grid{2, 1, 40, {-20, 0, -40}};
    auto& roads = Make("Roads").AddComponent<RoadNetwork>();
    roads.graph = grid.Build();
    auto& traffic = Make("Traffic").AddComponent<TrafficSystem>();
    traffic.roads = &roads;
    traffic.maxCars = 1;
    traffic.obstacleMask = 0;  // a careless driver: it does not brake for the walker
    Step();
    // The car drives east along z = -40 + 2 m to the right: the walker stands in its lane.
    const int lane = [&] {
        for (int id : roads.graph.node(grid.NodeAt(0, 0)).outgoing)
            if (roads.graph.lane(id).to == grid.NodeAt(1, 0)) return id;
        return -1;
    }();
    ASSERT_TRUE(traffic.SpawnAt(lane, 10));
    points[0]->Instatiate_Pedestrian();
    Step();
    Ref<Pedestrian> walker = Walkers().at(0);
    // With no walking speed the walker stays where it is put, at 25 along the lane, 15 ahead of
    // the car that started at 10.
    walker->walkSpeed = 0;
    walker->transform().SetPosition(traffic.LanePosition(lane, 25));
    RunFor(4);
    EXPECT_FALSE(walker) << "the walker was run down and is gone";
    EXPECT_EQ(manager->curPedestiansSpawned, 0);
    EXPECT_EQ(Bodies(), 1);
}

TEST_F(PedestrianTest, EmptyListsAndMissingManagersAreSkippedAndLoggedOnce) {
    manager->spawnType = PedestrianSystemManager::AUTO;
    manager->timeDelay = 0.1f;
    manager->waypointObjects.clear();
    // A delay of 0.1 s gives about ten attempts in this second, yet the message may appear only
    // once.
    RunFor(1);
    EXPECT_EQ(LogCount("has no waypoints"), 1u);
    EXPECT_EQ(manager->curPedestiansSpawned, 0);

    manager->spawnType = PedestrianSystemManager::SPAWNER;
    manager->pedestrians.clear();
    points[0]->Instatiate_Pedestrian();
    points[0]->Instatiate_Pedestrian();
    EXPECT_EQ(LogCount("no pedestrian templates"), 1u);

    // A waypoint placed by hand without its manager uses the city's.
    manager->pedestrians = {"Walker"};
    points[1]->manager = nullptr;
    points[1]->Instatiate_Pedestrian();
    EXPECT_EQ(manager->curPedestiansSpawned, 1);

    // A walker that was never counted does not take the count below zero.
    manager->curPedestiansSpawned = 0;
    Step();
    Walkers().at(0)->DestroyPedestrian(manager);
    EXPECT_EQ(manager->curPedestiansSpawned, 0);
}

TEST_F(PedestrianTest, TheChainGrowsAsALoopAndKeepsItsFirstTwoPoints) {
    // The template carries only the tag, so the Waypoint component used below has to come from
    // AddWaypoint().
    Templates::Register("Point", [](GameObject* parent) -> GameObject& {
        GameObject& point = GameObject::Create("Point", parent);
        point.tag = "Waypoint";
        return point;
    });
    manager->waypoint = "Point";
    manager->AddWaypoint();
    ASSERT_EQ(manager->waypointObjects.size(), 5u);
    Waypoint* added = manager->waypointObjects.back().get();
    EXPECT_EQ(added->gameObject().name, "5");
    // The new point goes in between the old last point and the first, so both links are checked: 3
    // to the new one, and the new one to 0.
    EXPECT_EQ(added->nextWaypoint.get(), points[0]);
    EXPECT_EQ(points[3]->nextWaypoint.get(), added);
    const Vec3 offset = added->transform().position() - points[3]->transform().position();
    EXPECT_NEAR(offset.z, 5, 1e-4f);

    // Three removals take the five points down to two, and the second must then lead back to the
    // first. The fourth call is refused and logged.
    for (int i = 0; i < 3; ++i) manager->RemoveLastWaypoint();
    EXPECT_EQ(manager->waypointObjects.size(), 2u);
    EXPECT_EQ(points[1]->nextWaypoint.get(), points[0]);
    manager->RemoveLastWaypoint();
    EXPECT_EQ(manager->waypointObjects.size(), 2u);
    EXPECT_TRUE(Logged("Not allowed to destroy first two waypoints."));
}

}  // namespace
