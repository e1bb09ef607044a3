// The life of the gameplay city over ten minutes of the first level: traffic
// on the scene's streets and pedestrians round its blocks while the rider
// moves about the city.
#include <set>

#include "GameplaySceneFixture.h"
#include "TrafficChecks.h"
#include "ambience/Pedestrian.h"
#include "ambience/PedestrianSystemManager.h"
#include "player/PlayerActivate_KVR.h"

namespace {

class CityLifeTest : public GameplaySceneFixture {};

TEST_F(CityLifeTest, TenMinutesOfTheFirstLevelKeepTrafficOnItsLanesAndPedestriansWithinTheLimit) {
    Play(0);
    auto* traffic = At("Gameplay/Traffic")->GetComponent<TrafficSystem>();
    const RoadGraph& roads = traffic->roads->graph;
    PedestrianSystemManager* pedestrians = PedestrianSystemManager::instance;
    ASSERT_NE(pedestrians, nullptr);
    GameObject& rider = *PlayerActivate_KVR::instance->tpsPlayer;
    // The rider goes from corner to corner of the city: the traffic and the
    // pedestrians come and go around wherever the rider is.
    const Vec3 visits[] = {{2, 0, 8}, {82, 0, 44}, {122, 0, 122}, {44, 0, 118}, {120, 0, 2}};

    std::set<TrafficCar*> carsSeen;
    // Walkers are kept and sent out again rather than built anew: one that
    // comes out counts as a new arrival each time.
    int mostPedestrians = 0, arrivals = 0;
    std::set<Pedestrian*> outBefore, outNow;
    for (int frame = 0; frame < 10 * 60 * 60; ++frame) {
        if (frame % (2 * 60 * 60) == 0) rider.transform().SetPosition(visits[frame / (2 * 60 * 60)]);
        Step();
        if (frame % 5 != 0) continue;
        const std::vector<TrafficCar*> cars = traffic->cars();
        for (TrafficCar* car : cars) {
            carsSeen.insert(car);
            ASSERT_TRUE(OnItsWay(*traffic, *car, roads)) << "frame " << frame;
        }
        for (size_t i = 0; i < cars.size(); ++i)
            for (size_t j = i + 1; j < cars.size(); ++j)
                ASSERT_FALSE(FootprintsOverlap(cars[i]->transform(), cars[j]->transform(), traffic->carSize))
                    << "frame " << frame;
        ASSERT_LE(pedestrians->curPedestiansSpawned, pedestrians->maxSpawnLimit) << "frame " << frame;
        int walking = 0;
        outNow.clear();
        for (GameObject* child : At("Gameplay/Pedestrians")->children())
            if (auto* walker = child->GetComponent<Pedestrian>(); walker && child->activeInHierarchy()) {
                ++walking;
                outNow.insert(walker);
                arrivals += !outBefore.contains(walker);
            }
        outBefore.swap(outNow);
        ASSERT_LE(walking, pedestrians->maxSpawnLimit) << "frame " << frame;
        mostPedestrians = std::max(mostPedestrians, walking);
    }
    EXPECT_GE(carsSeen.size(), static_cast<size_t>(traffic->maxCars)) << "the city had its traffic";
    EXPECT_EQ(mostPedestrians, pedestrians->maxSpawnLimit) << "and its pedestrians";
    EXPECT_GT(arrivals, pedestrians->maxSpawnLimit) << "who came and went as the rider moved";
}

}  // namespace
