// A rider played from the window sees the scene from above, with no aim on the
// screen: standing behind the parked motorbike and facing it, as a player would
// at its bag, must bring up the action button without hunting for the angle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameplaySceneFixture.h"
#include "delivery/Player_InteractRayScript.h"
#include "mission/GameManager_KVR.h"
#include "platform/Math.h"
#include "player/PlayerActivate_KVR.h"

namespace {
class LookAtTheLidTest : public GameplaySceneFixture {};

TEST_F(LookAtTheLidTest, ARiderBehindTheBikeFacingItRoughlyGetsTheActionButton) {
    struct Stand {
        float behindLid;  // metres from the lid's middle back along the bike
        float aside;      // metres to the bike's right
        float turned;     // degrees off the bike's heading
        bool button;
    };
    const Stand stands[] = {
        {1.0f, 0, 0, true},        {1.0f, 0, 10, true},    {1.0f, 0, -10, true},  {0.8f, 0, 15, true},
        {1.0f, 0.15f, 0, true},    {1.0f, -0.15f, 0, true}, {1.5f, 0, 6, true},    {1.5f, -0.1f, -5, true},
        {2.0f, 0, 0, true},
        // Facing away, or standing beside the bike looking along it, is looking at nothing.
        {1.0f, 0, 180, false},     {1.0f, 1.0f, 0, false},
    };
    Load(0);
    GameManager_KVR* manager = GameManager_KVR::instance.get();
    for (int page = 0; page < 3 && Live(manager->objectivePanel_New); ++page) manager->Objective_New();
    PlayerActivate_KVR* player = PlayerActivate_KVR::instance.get();
    GameObject* bike = nullptr;
    for (const auto& candidate : player->allBikes)
        if (candidate && candidate->activeInHierarchy() && candidate->Find("BagLid")) bike = candidate.get();
    ASSERT_TRUE(bike) << "level 1 starts with a motorbike and its bag";
    auto* ray = player->tpsPlayer->GetComponent<Player_InteractRayScript>();
    ASSERT_TRUE(ray && ray->actionButton);

    // Ridden and left, as at a stop: it stands on its wheels.
    player->GetinBike();
    RunFor(2.5f);
    player->GetoutBikebtn();
    RunFor(3);
    Vec3 ahead = bike->transform().forward();
    ahead.y = 0;
    ahead = glm::normalize(ahead);
    const Vec3 right{ahead.z, 0, -ahead.x};
    const float heading = glm::degrees(std::atan2(ahead.x, ahead.z));
    const Vec3 lid = bike->Find("BagLid")->transform().position();
    Transform& rider = player->tpsPlayer->transform();
    const float ground = rider.position().y;
    for (const Stand& stand : stands) {
        Vec3 at = lid - ahead * stand.behindLid + right * stand.aside;
        at.y = ground;
        rider.SetPosition(at);
        rider.SetRotation(EulerDegrees(0, heading + stand.turned, 0));
        RunFor(0.1f);
        EXPECT_EQ(Live(&ray->actionButton->gameObject()), stand.button)
            << stand.behindLid << " m behind the lid, " << stand.aside << " m aside, turned " << stand.turned;
    }
}
}  // namespace
