// Where level 1 leaves the player's vehicles: parked at the kerb of the lane
// that runs the way they face, so riding off joins the traffic instead of
// meeting it head on, and the traffic drives past instead of queueing behind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GameplaySceneFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/traffic/TrafficSystem.h"
#include "player/PlayerActivate_KVR.h"

namespace {
// Room to spare between a parked vehicle's side and a passing car's.
constexpr float kLeastGap = 0.3f;

// As the traffic keeps: +x is right of +z.
Vec3 RightOf(const Vec3& direction) { return glm::normalize(Vec3(direction.z, 0, -direction.x)); }

struct StartCase {
    const char* name;
    int garageChoice;  // slot 3 is the van, 0-2 the motorbikes
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class LevelOneStartTest : public GameplaySceneFixture, public testing::WithParamInterface<StartCase> {};

TEST_P(LevelOneStartTest, EachVehicleStandsRightOfItsLanesTrafficFacingItsWay) {
    PlayerActivate_KVR::selectedPlayerindex = GetParam().garageChoice;
    Load(0);
    PlayerActivate_KVR& player = *PlayerActivate_KVR::instance;
    const auto* traffic = At("Gameplay/Traffic")->GetComponent<TrafficSystem>();
    ASSERT_TRUE(traffic && traffic->roads);
    const RoadGraph& graph = traffic->roads->graph;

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
        for (int lane = 0; lane < static_cast<int>(graph.laneCount()); ++lane) {
            const Vec3 start = graph.PointOnLane(lane, 0), direction = graph.LaneDirection(lane);
            const float along = glm::dot(at - start, direction);
            const Vec3 driven = start + RightOf(direction) * traffic->laneOffset;
            const float across = glm::dot(at - driven, RightOf(direction));
            // Only the lanes of the street it stands in, which it stands along.
            if (along < 0 || along > graph.lane(lane).length || std::abs(across) > 8 ||
                std::abs(glm::dot(facing, direction)) < 0.7f)
                continue;
            ++lanesAlongside;
            EXPECT_GE(std::abs(across) - halfWidth - traffic->carSize.x / 2, kLeastGap)
                << "in the way of lane " << lane << "'s cars, " << across << " m across";
            if (across > 0) {
                EXPECT_GT(glm::dot(facing, direction), 0.95f)
                    << "at " << at.x << "," << at.z << " it faces against the lane on its side";
            }
        }
        EXPECT_EQ(lanesAlongside, 2) << "not along a two-way street";
    }
}

INSTANTIATE_TEST_SUITE_P(GarageChoices, LevelOneStartTest,
                         testing::Values(StartCase{"FirstMotorbike", 0}, StartCase{"Van", 3}),
                         [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });
}  // namespace
