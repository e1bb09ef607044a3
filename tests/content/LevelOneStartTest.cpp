// Where level 1 starts the player: the rider on the pavement, the vehicles
// parked at the kerb of the lane that runs the way they face, so riding off
// joins the traffic instead of meeting it head on, and the traffic drives
// past instead of queueing behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GameplaySceneFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/traffic/TrafficSystem.h"
#include "player/PlayerActivate_KVR.h"

namespace {
// Room to spare between what stands at the start and a passing car's side.
constexpr float kLeastGap = 0.3f;

// As the traffic keeps: +x is right of +z.
Vec3 RightOf(const Vec3& direction) { return glm::normalize(Vec3(direction.z, 0, -direction.x)); }

// A lane of the street a point stands in, and how far right of that lane's cars the point is.
struct LaneBeside {
    int lane;
    Vec3 direction;
    float across;
};

std::vector<LaneBeside> LanesBeside(const TrafficSystem& traffic, const Vec3& at) {
    const RoadGraph& graph = traffic.roads->graph;
    std::vector<LaneBeside> beside;
    for (int lane = 0; lane < static_cast<int>(graph.laneCount()); ++lane) {
        const Vec3 start = graph.PointOnLane(lane, 0), direction = graph.LaneDirection(lane);
        const float along = glm::dot(at - start, direction);
        const float across = glm::dot(at - (start + RightOf(direction) * traffic.laneOffset), RightOf(direction));
        if (along >= 0 && along <= graph.lane(lane).length && std::abs(across) <= 8)
            beside.push_back({lane, direction, across});
    }
    return beside;
}

void ExpectClearOfTheCars(const TrafficSystem& traffic, const LaneBeside& lane, float halfWidth) {
    EXPECT_GE(std::abs(lane.across) - halfWidth - traffic.carSize.x / 2, kLeastGap)
        << "in the way of lane " << lane.lane << "'s cars, " << lane.across << " m across";
}

class LevelOneStart : public GameplaySceneFixture {
  protected:
    const TrafficSystem& Traffic() {
        const auto* traffic = At("Gameplay/Traffic")->GetComponent<TrafficSystem>();
        EXPECT_TRUE(traffic && traffic->roads);
        return *traffic;
    }
};

TEST_F(LevelOneStart, TheRiderStandsClearOfTheTraffic) {
    Load(0);
    const GameObject& rider = *PlayerActivate_KVR::instance->tpsPlayer;
    const TrafficSystem& traffic = Traffic();
    const std::vector<LaneBeside> beside = LanesBeside(traffic, rider.transform().position());
    ASSERT_FALSE(beside.empty()) << "not by a street";
    for (const LaneBeside& lane : beside) ExpectClearOfTheCars(traffic, lane, rider.GetComponent<CapsuleCollider>()->radius);
}

struct StartCase {
    const char* name;
    int garageChoice;  // slot 3 is the van, 0-2 the motorbikes
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class LevelOneVehicleStart : public LevelOneStart, public testing::WithParamInterface<StartCase> {};

TEST_P(LevelOneVehicleStart, EachVehicleStandsRightOfItsLanesTrafficFacingItsWay) {
    PlayerActivate_KVR::selectedPlayerindex = GetParam().garageChoice;
    Load(0);
    PlayerActivate_KVR& player = *PlayerActivate_KVR::instance;
    const TrafficSystem& traffic = Traffic();

    std::vector<GameObject*> standing;
    for (auto& vehicle : player.allPlayers)
        if (Live(vehicle)) standing.push_back(vehicle.get());
    for (auto& vehicle : player.allBikes)
        if (Live(vehicle)) standing.push_back(vehicle.get());
    ASSERT_FALSE(standing.empty()) << "nothing to ride at the start";

    for (GameObject* vehicle : standing) {
        SCOPED_TRACE(vehicle->name);
        const Vec3 at = vehicle->transform().position();
        Vec3 facing = vehicle->transform().forward();
        facing.y = 0;
        facing = glm::normalize(facing);
        const float halfWidth = vehicle->GetComponent<BoxCollider>()->size.x / 2;
        int lanesAlongside = 0;
        for (const LaneBeside& lane : LanesBeside(traffic, at)) {
            // Only the lanes of the street it stands along.
            if (std::abs(glm::dot(facing, lane.direction)) < 0.7f) continue;
            ++lanesAlongside;
            ExpectClearOfTheCars(traffic, lane, halfWidth);
            if (lane.across > 0) {
                EXPECT_GT(glm::dot(facing, lane.direction), 0.95f)
                    << "at " << at.x << "," << at.z << " it faces against the lane on its side";
            }
        }
        EXPECT_EQ(lanesAlongside, 2) << "not along a two-way street";
    }
}

INSTANTIATE_TEST_SUITE_P(GarageChoices, LevelOneVehicleStart,
                         testing::Values(StartCase{"FirstMotorbike", 0}, StartCase{"Van", 3}),
                         [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });
}  // namespace
