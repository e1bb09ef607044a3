/*
 * Checks the street pole that is swapped for a loose copy when hit, and a few small moving pieces.
 * The pole tests feed made-up collisions to the standing pole, then step the world to see the copy
 * fly, vanish and give way to the pole again. The motion tests run for a set time and compare
 * scale, texture offset or speed with simple arithmetic.
 */
#include <cmath>

#include "GameTest.h"
#include "ambience/AdForce_Script.h"
#include "ambience/BackgroundMotion.h"
#include "ambience/OffsetMover.h"
#include "ambience/ReusableStreetPole.h"
#include "ambience/StreetPoleSwap.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

namespace {

// A standing pole with its loose copy, and a player's body to hit it with.
class StreetPoleTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject& standing = Make("Pole");
        standing.transform().SetPosition({0, 2, 0});
        standing.AddComponent<BoxCollider>().size = {0.3f, 4, 0.3f};
        pole = &standing.AddComponent<StreetPoleSwap>();
        GameObject& loose = Make("LoosePole");
        loose.AddComponent<BoxCollider>().size = {0.3f, 4, 0.3f};
        looseBody = &loose.AddComponent<Rigidbody>();
        looseBody->useGravity = false;
        copy = &loose.AddComponent<ReusableStreetPole>();
        // The loose copy is active for one step before it is switched off, and the tests start
        // with it hidden, so that a hit has to bring it out.
        Step();
        loose.SetActive(false);
        pole->dynamicPole = copy;
        GameObject& van = Make("Van");
        van.tag = "Player";
        vanBody = &van.AddComponent<Rigidbody>();
    }

    // The van meets the pole head on along +x, at `speed`.
    void Hit(float speed, Vec3 normalIntoPole = {1, 0, 0}) {
        // The collision is filled in by hand and passed straight to the handler, so the speed is
        // exact and no real contact between the bodies is needed.
        Collision hit;
        hit.gameObject = &vanBody->gameObject();
        hit.rigidbody = vanBody;
        hit.relativeVelocity = Vec3(speed, 0, 0);
        hit.contacts.push_back({Vec3(0, 1, 0), normalIntoPole, 0});
        pole->OnCollisionEnter(hit);
    }

    StreetPoleSwap* pole = nullptr;
    ReusableStreetPole* copy = nullptr;
    Rigidbody* looseBody = nullptr;
    Rigidbody* vanBody = nullptr;
};

TEST_F(StreetPoleTest, OnlyAHitAtTheLeastSpeedKnocksItOverAndItFliesOnTheWayOfTheHit) {
    Hit(5.9f);
    EXPECT_FALSE(pole->used());
    EXPECT_TRUE(pole->gameObject().activeSelf());
    // The limit itself counts as enough: 5.9 leaves the pole standing and 6 knocks it over.
    Hit(6);
    EXPECT_TRUE(pole->used());
    EXPECT_FALSE(pole->gameObject().activeSelf());
    EXPECT_TRUE(copy->gameObject().activeSelf());
    Step(3);
    EXPECT_GT(looseBody->velocity().x, 1.0f) << "pushed on the way the van was going";
    EXPECT_GT(looseBody->velocity().y, 0.0f) << "and a little upwards";
    // The push is along x and up is y, so the level axis across the hit is z.
    EXPECT_GT(std::abs(looseBody->angularVelocity().z), 0.1f) << "spinning about the axis across the hit";
}

TEST_F(StreetPoleTest, ASecondHitWithinSevenSecondsDoesNothingThenThePoleStandsAgain) {
    Hit(10);
    RunFor(3);
    Hit(10);  // the standing pole is down: nothing happens
    // Now 6.2 s after the first hit: the copy is gone, but the pole returns only at 7 s. Had the
    // hit at 3 s restarted the time, the copy would stay until 9 s.
    RunFor(3.2f);
    EXPECT_FALSE(copy->gameObject().activeSelf()) << "the loose copy is gone after 6 seconds";
    EXPECT_FALSE(pole->gameObject().activeSelf());
    RunFor(1);
    EXPECT_TRUE(pole->gameObject().activeSelf());
    EXPECT_FALSE(pole->used());
    Hit(10);
    EXPECT_TRUE(pole->used()) << "it can be knocked over again";
}

TEST_F(StreetPoleTest, AStraightDownHitGivesNoSpinAndAPoleWithoutACopyStaysUp) {
    // A vertical normal has no level axis across it to spin about, so the spin must come out as
    // zero.
    Hit(10, {0, -1, 0});
    Step(3);
    EXPECT_LT(glm::length(looseBody->angularVelocity()), 1e-4f);

    // Stands the pole up at once, without the seven-second wait, so that it can be hit again.
    pole->ResetStatic();
    pole->dynamicPole = nullptr;
    Hit(10);
    Hit(10);
    EXPECT_FALSE(pole->used());
    EXPECT_TRUE(pole->gameObject().activeSelf());
    EXPECT_EQ(LogCount("has no loose copy"), 1u);
}

class MotionPiecesTest : public GameTest {};

TEST_F(MotionPiecesTest, BackgroundBreathesOnATriangleWaveAndStaysStillWithoutZoom) {
    auto& background = Make("Background").AddComponent<BackgroundMotion>();
    auto& still = Make("Still").AddComponent<BackgroundMotion>();
    still.zoomAmount = 0;
    Step();
    RunFor(0.5f);
    // The wave climbs from 1.0 to 1.1 in the first half second and is back at 1.0 after a full
    // one.
    EXPECT_NEAR(background.transform().localScale().x, 1.1f, 0.01f);
    RunFor(0.5f);
    EXPECT_NEAR(background.transform().localScale().x, 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(still.transform().localScale().x, 1.0f);
}

TEST_F(MotionPiecesTest, TextureScrollsWithTimeAndARagdollIsKickedUpOnce) {
    auto& strip = Make("Strip");
    auto& renderer = strip.AddComponent<Renderer>();
    renderer.materials.push_back(std::make_shared<Material>());
    strip.AddComponent<OffsetMover>().scrollSpeed = 2;
    auto& ragdoll = Make("Ragdoll");
    auto& body = ragdoll.AddComponent<Rigidbody>();
    // Without gravity the speed from the kick stays at 10 / 1 = 10 m/s for the whole second; with
    // it nearly all would be lost, and a repeated kick would show as more.
    body.useGravity = false;
    ragdoll.AddComponent<AdForce_Script>().body = &body;
    RunFor(1);
    // The offset is 2 per second for one second and is not wrapped at 1. One frame adds about
    // 0.033, so the tolerance covers a frame more or less.
    EXPECT_NEAR(renderer.materials[0]->mainTextureOffset.x, 2.0f, 0.05f);
    EXPECT_NEAR(body.velocity().y, 10.0f, 0.1f) << "an impulse of 10 on a body of 1 kg";
}

}  // namespace
