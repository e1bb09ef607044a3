/*
 * Builds the shipped city once per test and probes its ground through the physics engine, first
 * with rays under each spawn point, then with a falling body.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "content/CityBuilder.h"
#include "content/ContentData.h"
#include "content/GameplayBuild.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

class CityGroundTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        build.root = &Make("Gameplay");
        BuildCity(build, ContentData::Read("city.json"));
        Step();
    }
    GameplayBuild build;
};

// Riders, vans and motorbikes are bodies under gravity: without a floor they fall out of the world.
TEST_F(CityGroundTest, EverySpawnPointStandsOnSolidGroundAtStreetLevel) {
    ASSERT_FALSE(build.spawnPoints.empty());
    for (const auto& [name, point] : build.spawnPoints) {
        const Vec3 at = point->transform().position();
        RaycastHit hit;
        // Starting half a metre above the point lets the ray meet a floor lying exactly at the
        // point's height from above.
        ASSERT_TRUE(Physics::Raycast(at + Vec3(0, 0.5f, 0), -kUp, 5, hit)) << name << " has nothing under it";
        EXPECT_NEAR(hit.point.y, at.y, 0.05f) << name;  // within the physics shapes' skin
    }
}

TEST_F(CityGroundTest, ABodyDroppedOnTheStreetComesToRestOnIt) {
    GameObject& ball = Make("Ball");
    ball.transform().SetPosition(build.spawnPoints.at("TpsStart")->transform().position() + Vec3(0, 2, 0));
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    ball.AddComponent<Rigidbody>();
    RunFor(3);
    // A ball of radius 0.5 resting on a street at height 0 has its centre at 0.5; three seconds is
    // ample for the drop.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}
