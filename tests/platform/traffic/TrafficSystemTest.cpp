#include <gtest/gtest.h>

#include "GameTest.h"
#include "TrafficChecks.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/roads/StreetGrid.h"
#include "platform/traffic/TrafficSystem.h"


// The 3 x 3 block city of 40 m blocks, its traffic, and a player to drive around.
class TrafficSystemTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        BuildCity();
    }

    void BuildCity() {
        network = &Make("City").AddComponent<RoadNetwork>();
        network->graph = grid.Build();
        traffic = &Make("Traffic").AddComponent<TrafficSystem>();
        traffic->roads = network;
        player = &Make("Player");
        player->transform().SetPosition({60, 0, 60});
    }

    int LaneBetween(int fromColumn, int fromRow, int toColumn, int toRow) const {
        int from = grid.NodeAt(fromColumn, fromRow), to = grid.NodeAt(toColumn, toRow);
        for (int lane : network->graph.node(from).outgoing)
            if (network->graph.lane(lane).to == to) return lane;
        return -1;
    }

    GameObject& Obstacle(const Vec3& at, int layer = 0) {
        auto& box = Make("Crate");
        box.layer = layer;
        box.transform().SetPosition(at);
        box.AddComponent<BoxCollider>().size = {1, 2, 3};  // thin along the test lane, which runs along x
        return box;
    }

    StreetGrid grid;
    RoadNetwork* network = nullptr;
    TrafficSystem* traffic = nullptr;
    GameObject* player = nullptr;
};

TEST_F(TrafficSystemTest, CarsFollowLanesAndNeverRunIntoEachOther) {
    traffic->maxCars = 12;
    traffic->radius = 500;
    traffic->spawnMinDistance = 0;
    traffic->SetPlayerReference(&player->transform());
    const RoadGraph& roads = network->graph;
    const float length = traffic->carSize.z;

    std::map<TrafficCar*, float> travelled;
    std::map<TrafficCar*, Vec3> last;
    Step(2);  // the first fixed step brings the cars out
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Step();
        std::vector<TrafficCar*> cars = traffic->cars();
        ASSERT_EQ(cars.size(), 12u);
        for (TrafficCar* car : cars) {
            Vec3 p = car->transform().position();
            ASSERT_TRUE(OnItsWay(*traffic, *car, roads)) << "frame " << frame;
            if (last.count(car)) {
                // Round a corner too, never a jump sideways.
                const float moved = glm::distance(last[car], p);
                // At most one physics step a frame; a wide turn is a little longer than its lanes.
                ASSERT_LT(moved, traffic->cruiseSpeed * 0.02f * 1.25f) << "frame " << frame << ": a jump";
                travelled[car] += moved;
            }
            last[car] = p;
        }
        for (size_t i = 0; i < cars.size(); ++i)
            for (size_t j = i + 1; j < cars.size(); ++j) {
                ASSERT_FALSE(FootprintsOverlap(cars[i]->transform(), cars[j]->transform(), traffic->carSize))
                    << "frame " << frame << ": cars at " << cars[i]->transform().position().x << ","
                    << cars[i]->transform().position().z << " and " << cars[j]->transform().position().x
                    << "," << cars[j]->transform().position().z;
                if (cars[i]->lane() == cars[j]->lane()) {
                    ASSERT_GE(std::abs(cars[i]->distance() - cars[j]->distance()),
                              length + traffic->followGap - 0.05f)
                        << "frame " << frame;
                }
            }
    }
    // Nobody jammed for good: every car covered a good part of the city in the minute.
    for (auto& [car, metres] : travelled) EXPECT_GT(metres, 150) << car->lane();
}

TEST_F(TrafficSystemTest, BrakesForWhatIsOnItsRayAndQueuesBehindTheCarAhead) {
    struct Case {
        const char* name;
        int obstacleLayer;
        int carLayer;
        uint32_t mask;
        bool stops;
    };
    const Case cases[] = {
        {"a crate on a layer the cars watch", 0, 0, LayerMask::kEverything, true},
        // The back car's ray does not see the front car: the spacing alone must hold it back.
        {"cars on a layer their rays ignore", 0, 3, LayerMask::Of(0), true},
        {"a crate on a layer the cars ignore", 5, 0, LayerMask::Of(0), false},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        BuildCity();
        traffic->maxCars = 2;
        traffic->obstacleMask = c.mask;
        traffic->carLayer = c.carLayer;
        const int lane = LaneBetween(0, 0, 1, 0);
        ASSERT_TRUE(traffic->SpawnAt(lane, 18));
        ASSERT_TRUE(traffic->SpawnAt(lane, 9));
        TrafficCar* front = traffic->cars()[0];
        TrafficCar* back = traffic->cars()[1];
        // The crate's near face 29.5 m along the lane, across it at car height.
        auto& crate = Obstacle(traffic->LanePosition(lane, 30) + Vec3(0, 1, 0), c.obstacleLayer);
        RunFor(6);
        if (!c.stops) {
            EXPECT_NE(front->lane(), lane) << c.name << ": it drove on into the next street";
            continue;
        }
        EXPECT_TRUE(front->blockedAhead()) << c.name;
        EXPECT_FLOAT_EQ(front->speed(), 0) << c.name;
        EXPECT_EQ(front->lane(), lane) << c.name;
        const float frontBumper = front->distance() + traffic->carSize.z / 2;
        EXPECT_NEAR(frontBumper, 29.5f - traffic->followGap, 0.1f) << c.name;
        EXPECT_FLOAT_EQ(back->speed(), 0) << c.name;
        EXPECT_NEAR(front->distance() - back->distance(), traffic->carSize.z + traffic->followGap, 0.1f)
            << c.name;

        GameObject::Destroy(&crate);
        RunFor(3);
        EXPECT_FALSE(front->blockedAhead()) << c.name;
        EXPECT_GT(front->speed(), 5) << c.name;
    }
}

// Nose to tail at the closest they come, the car behind moves off in the very
// step the car ahead does: it sees the car ahead where it has just got to.
TEST_F(TrafficSystemTest, TheCarBehindMovesOffInTheStepTheCarAheadDoes) {
    traffic->maxCars = 2;
    const int lane = LaneBetween(0, 0, 1, 0);
    const float gap = traffic->carSize.z + traffic->followGap;
    ASSERT_TRUE(traffic->SpawnAt(lane, 20));
    ASSERT_TRUE(traffic->SpawnAt(lane, 20 - gap));
    TrafficCar* front = traffic->cars()[0];
    TrafficCar* back = traffic->cars()[1];
    for (int step = 1; step <= 4; ++step) {
        Engine::Get().Step(0.02f);
        EXPECT_GT(front->distance(), 20) << "step " << step;
        EXPECT_NEAR(front->distance() - back->distance(), gap, 1e-4f) << "step " << step;
    }
}

// A van standing in a junction, even beside a car's own way through it, is waited for at the
// junction's edge: a car let in would stop in the van's way and leave neither room to move.
TEST_F(TrafficSystemTest, ACarWaitsAtTheEdgeOfAJunctionAVanStandsIn) {
    traffic->maxCars = 1;
    const int lane = LaneBetween(0, 0, 1, 0);
    const int junction = grid.NodeAt(1, 0);
    ASSERT_TRUE(traffic->SpawnAt(lane, 9));
    auto& van = Make("Van");
    van.transform().SetPosition(network->graph.node(junction).position + Vec3(0, 1.2f, 0));
    van.AddComponent<BoxCollider>().size = {4.5f, 2, 2};
    van.AddComponent<Rigidbody>().useGravity = false;
    RunFor(8);
    TrafficCar* car = traffic->cars().at(0);
    EXPECT_EQ(car->lane(), lane);
    EXPECT_NE(car->heldJunction(), junction);
    EXPECT_FLOAT_EQ(car->speed(), 0);
    const float edge = network->graph.lane(lane).length - traffic->junctionRadius;
    EXPECT_LE(car->distance() + traffic->carSize.z / 2, edge + 0.1f) << "it drove into the junction";

    GameObject::Destroy(&van);
    RunFor(6);
    EXPECT_NE(car->lane(), lane) << "the junction cleared, it drives on";
}

// A motorbike's width standing anywhere across the lane stops the car short of it.
TEST_F(TrafficSystemTest, ANarrowThingAnywhereAcrossTheLaneStopsTheCar) {
    const int lane = LaneBetween(0, 0, 1, 0);  // along +x: the lane's width runs along z
    for (float across : {-0.6f, -0.35f, 0.0f, 0.35f, 0.6f}) {
        Engine::Reset();
        BuildCity();
        traffic->maxCars = 1;
        ASSERT_TRUE(traffic->SpawnAt(lane, 9));
        auto& post = Make("Bike");
        post.transform().SetPosition(traffic->LanePosition(lane, 30) + Vec3(0, 0.8f, across));
        post.AddComponent<BoxCollider>().size = {2, 1.2f, 0.5f};
        RunFor(6);
        TrafficCar* car = traffic->cars().at(0);
        EXPECT_EQ(car->lane(), lane) << across;
        EXPECT_LT(car->distance() + traffic->carSize.z / 2, 29)
            << "at " << across << " m across it drove into it";
    }
}

// Things that move into the lane while the car drives up: it must see them
// where they are now, not where they stood when it set off.
TEST_F(TrafficSystemTest, StopsForWhatComesIntoItsWay) {
    struct Case {
        const char* name;
        float startAlong, startAcross;  // where it starts, metres along and across the lane
        Vec3 velocity;                  // metres per second, until it stands
        float moving;                   // seconds
        Vec3 size;
    };
    const int lane = LaneBetween(0, 0, 1, 0);  // along +x
    const Case cases[] = {
        {"a walker stepping off the kerb", 30, -4, {0, 0, 1.3f}, 3, {0.6f, 1.8f, 0.6f}},
        {"a motorbike coming head on", 70, 0, {-9, 0, 0}, 4, {2, 1.2f, 0.5f}},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        BuildCity();
        traffic->maxCars = 1;
        ASSERT_TRUE(traffic->SpawnAt(lane, 9));
        auto& mover = Make("Mover");
        mover.transform().SetPosition(traffic->LanePosition(lane, c.startAlong) +
                                      Vec3(0, c.size.y / 2 + 0.2f, c.startAcross));
        mover.AddComponent<BoxCollider>().size = c.size;
        for (float t = 0; t < 8; t += kFrame) {
            if (t < c.moving) mover.transform().SetPosition(mover.transform().position() + c.velocity * kFrame);
            Step();
        }
        TrafficCar* car = traffic->cars().at(0);
        const float nearFace = mover.transform().position().x - c.size.x / 2 - traffic->LanePosition(lane, 0).x;
        EXPECT_EQ(car->lane(), lane) << c.name;
        EXPECT_TRUE(car->blockedAhead()) << c.name;
        EXPECT_FLOAT_EQ(car->speed(), 0) << c.name;
        EXPECT_LT(car->distance() + traffic->carSize.z / 2, nearFace) << c.name << ": it ran into it";
    }
}

// What the city holds changes while the cars drive: a crate put down ahead of a car that has set
// off, or one it ignored put on a layer it watches, stops it as one there from the start would.
TEST_F(TrafficSystemTest, StopsForWhatTheCityGainsWhileItDrives) {
    struct Case {
        const char* name;
        int startLayer;  // -1: not there until the change
    };
    const Case cases[] = {{"a crate put down ahead", -1}, {"a crate put on a watched layer", 5}};
    const int lane = LaneBetween(0, 0, 1, 0);
    for (const Case& c : cases) {
        Engine::Reset();
        BuildCity();
        traffic->maxCars = 1;
        traffic->obstacleMask = LayerMask::Of(0);
        ASSERT_TRUE(traffic->SpawnAt(lane, 9));
        const Vec3 at = traffic->LanePosition(lane, 30) + Vec3(0, 1, 0);
        GameObject* crate = c.startLayer >= 0 ? &Obstacle(at, c.startLayer) : nullptr;
        RunFor(0.5f);
        TrafficCar* car = traffic->cars().at(0);
        ASSERT_GT(car->speed(), 0) << c.name;
        ASSERT_LT(car->distance() + traffic->carSize.z / 2, 29.5f - traffic->lookAhead) << c.name;
        if (crate)
            crate->layer = 0;
        else
            Obstacle(at);
        RunFor(6);
        EXPECT_EQ(car->lane(), lane) << c.name;
        EXPECT_TRUE(car->blockedAhead()) << c.name;
        EXPECT_NEAR(car->distance() + traffic->carSize.z / 2, 29.5f - traffic->followGap, 0.1f) << c.name;
    }
}

// A car is put down on the straight; one put where its turn has begun, and
// that stands from the start, must still stand on the curve.
TEST_F(TrafficSystemTest, ACarPutDownInItsTurnStandsOnTheCurve) {
    traffic->maxCars = 1;
    traffic->acceleration = 0;  // it never sets off
    const int lane = LaneBetween(0, 0, 1, 0);
    const float into = network->graph.lane(lane).length - 1;
    ASSERT_TRUE(traffic->SpawnAt(lane, into));
    Step(3);
    TrafficCar* car = traffic->cars().at(0);
    ASSERT_NE(car->nextLane(), -1);
    const TrafficSystem::Pose pose = traffic->PoseOf(*car);
    ASSERT_GT(glm::distance(pose.position, traffic->LanePosition(lane, into)), 0.05f) << "the turn has begun there";
    EXPECT_LT(glm::distance(car->transform().position(), pose.position), 1e-3f);
    EXPECT_GT(glm::dot(car->transform().forward(), pose.direction), 0.9999f);
}

TEST_F(TrafficSystemTest, CarsLiveAroundThePlayerReferenceWhereverItGoes) {
    traffic->maxCars = 6;
    traffic->radius = 50;
    traffic->spawnMinDistance = 10;
    traffic->SetPlayerReference(&player->transform());
    EXPECT_EQ(traffic->playerReference(), player);
    Step(2);

    auto expectAllAround = [&](const Vec3& center, const char* when) {
        std::vector<TrafficCar*> cars = traffic->cars();
        EXPECT_EQ(cars.size(), 6u) << when;
        for (TrafficCar* car : cars) {
            float d = glm::distance(car->transform().position(), center);
            EXPECT_LE(d, traffic->radius) << when;
            EXPECT_EQ(car->gameObject().tag, "Vehicle");
            ASSERT_NE(car->GetComponent<Rigidbody>(), nullptr);
            EXPECT_TRUE(car->GetComponent<Rigidbody>()->isKinematic);
        }
    };
    expectAllAround({60, 0, 60}, "at the start");
    std::vector<TrafficCar*> first = traffic->cars();

    player->transform().SetPosition({0, 0, 120});
    Step(2);
    expectAllAround({0, 0, 120}, "after the player moved");
    std::vector<TrafficCar*> second = traffic->cars();
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, second) << "the same cars, put back near the player";
    EXPECT_EQ(traffic->gameObject().children().size(), 6u);

    auto& van = Make("Van");
    van.transform().SetPosition({120, 0, 0});
    traffic->SetPlayerReference(&van.transform());
    Step(2);
    expectAllAround({120, 0, 0}, "after the reference changed");
    RunFor(10);
    for (TrafficCar* car : traffic->cars())
        EXPECT_LE(glm::distance(car->transform().position(), {120, 0, 0}), 50);
}

// The traffic keeps its own list of where its cars stand and which are on the road. Other code
// may still switch a car off, destroy it, or move what the cars hang under: the traffic must see
// the cars as they are, take them off the road or fetch them back, and keep the street full.
TEST_F(TrafficSystemTest, CarsSwitchedOffDestroyedOrMovedByOthersAreSeenAsTheyAre) {
    struct Case {
        const char* name;
        void (*act)(TrafficSystem& traffic, TrafficCar& car);
    };
    const Case cases[] = {
        {"a car switched off", [](TrafficSystem&, TrafficCar& car) { car.gameObject().SetActive(false); }},
        {"a car destroyed", [](TrafficSystem&, TrafficCar& car) { GameObject::Destroy(&car.gameObject()); }},
        // The cars stand still, so only the traffic's own look at them can tell they are far away now.
        {"the traffic moved a kilometre",
         [](TrafficSystem& traffic, TrafficCar&) { traffic.transform().SetPosition({1000, 0, 0}); }},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        BuildCity();
        traffic->maxCars = 6;
        traffic->radius = 60;
        traffic->spawnMinDistance = 0;
        traffic->acceleration = 0;
        traffic->SetPlayerReference(&player->transform());
        Step(4);  // made, then put where they stand
        ASSERT_EQ(traffic->cars().size(), 6u) << c.name;
        TrafficCar* chosen = traffic->cars()[2];
        c.act(*traffic, *chosen);
        for (TrafficCar* car : traffic->cars()) EXPECT_TRUE(car->gameObject().activeSelf()) << c.name;
        Step(3);
        const std::vector<TrafficCar*> cars = traffic->cars();
        EXPECT_EQ(cars.size(), 6u) << c.name << ": the street is filled again";
        for (TrafficCar* car : cars) {
            EXPECT_TRUE(car->gameObject().activeSelf()) << c.name;
            EXPECT_FALSE(car->gameObject().destroyRequested()) << c.name;
            EXPECT_LE(glm::distance(car->transform().position(), player->transform().position()), traffic->radius)
                << c.name;
            EXPECT_TRUE(OnItsWay(*traffic, *car, network->graph)) << c.name;
        }
    }
}

TEST_F(TrafficSystemTest, BadPlacesAndMissingRoadsAreLogged) {
    EXPECT_FALSE(traffic->SpawnAt(999, 5));
    EXPECT_TRUE(Logged("Traffic car not placed: lane 999"));
    EXPECT_FALSE(traffic->SpawnAt(0, 41));
    traffic->maxCars = 1;
    EXPECT_TRUE(traffic->SpawnAt(0, 10));
    EXPECT_FALSE(traffic->SpawnAt(1, 10));
    EXPECT_TRUE(Logged("all 1 cars are on the road"));

    auto& lonely = Make("LonelyTraffic").AddComponent<TrafficSystem>();
    lonely.SetPlayerReference(&player->transform());
    RunFor(1);
    EXPECT_EQ(LogCount("Traffic has no road network"), 1u);
    EXPECT_TRUE(lonely.cars().empty());
}
