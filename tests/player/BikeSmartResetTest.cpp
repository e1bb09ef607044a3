/*
 * Resets a fallen bike and checks where it ends up. The reset tries places on rings round the bike
 * and takes the first free one with road under it, setting the bike upright on the road; if none
 * will do, it lifts the bike 2 units where it is. Each test changes the road, the obstacles or the
 * search, then calls ResetBike once. A change to the scene is followed by a Step before the reset,
 * so that physics has taken it in.
 */
#include <glm/glm.hpp>

#include "GameTest.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "player/BikeSmartReset.h"

namespace {

// The road object and the mask given to the reset must agree on this layer. Parked cars are not
// put on it, so they count as obstacles and not as road.
constexpr int kRoadLayer = 8;

class BikeSmartResetTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        road = &Make("Road");
        road->layer = kRoadLayer;
        auto& surface = road->AddComponent<BoxCollider>();
        surface.size = {200, 1, 200};
        // Half the thickness down, which puts the road's surface at y = 0.
        surface.center = {0, -0.5f, 0};

        bike = &Make("Bike");
        // Fallen on its side, pointing along +x.
        bike->transform().SetPositionAndRotation({0, 0.6f, 0},
                                                 EulerDegrees(0, 90, 0) * EulerDegrees(0, 0, 70));
        bike->AddComponent<BoxCollider>().size = {0.5f, 1, 1.6f};
        body = &bike->AddComponent<Rigidbody>();
        reset = &bike->AddComponent<BikeSmartReset>();
        reset->rb = body;
        reset->roadLayer = LayerMask::Of(kRoadLayer);
        Step();
        // Keeps the bike from falling further during later steps. One step has already run by now,
        // so tests read the start position instead of assuming it.
        body->isKinematic = true;
    }
    Vec3 position() const { return bike->transform().position(); }

    GameObject* road = nullptr;
    GameObject* bike = nullptr;
    Rigidbody* body = nullptr;
    BikeSmartReset* reset = nullptr;
};

TEST_F(BikeSmartResetTest, OnOpenRoadComesBackTwoUnitsAheadOnItsWheelsAndStill) {
    // Lets the body take on a real motion that the reset then has to clear.
    body->isKinematic = false;
    body->SetVelocity({3, 0, 1});
    body->SetAngularVelocity({0, 0, 4});
    reset->ResetBike();
    EXPECT_EQ(body->velocity(), Vec3(0));
    EXPECT_EQ(body->angularVelocity(), Vec3(0));
    // The first place tried is 2 units straight ahead, along +x, and the bike is set down 1.2
    // above the road's surface.
    EXPECT_NEAR(glm::distance(position(), Vec3(2, 1.2f, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(bike->transform().forward(), Vec3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(bike->transform().up(), kUp), 0.0f, 1e-4f);
}

TEST_F(BikeSmartResetTest, OnASlopeTheBikeIsTiltedByTheRoadsNormal) {
    // Tilts the road about the x axis, which is the way the bike points, so its heading survives
    // while its up direction follows the road.
    road->transform().SetRotation(EulerDegrees(-12, 0, 0));
    Step();
    body->isKinematic = true;
    reset->ResetBike();
    const Vec3 normal = road->transform().up();
    EXPECT_NEAR(glm::distance(bike->transform().up(), normal), 0.0f, 1e-3f);
    EXPECT_GT(bike->transform().forward().x, 0.99f);
}

TEST_F(BikeSmartResetTest, EveryProbeBlockedByParkedCarsLiftsTheBikeInPlace) {
    const Vec3 start = position();
    const Quat heading = bike->transform().rotation();
    // Twelve cars, 30 degrees apart, on each of five rings from 2 to 10 units out: one for each
    // place the search tries.
    for (float r = 2; r <= 10; r += 2) {
        for (int i = 0; i < 12; ++i) {
            const Vec3 d = glm::angleAxis(glm::radians(30.0f * i), kUp) * bike->transform().forward();
            auto& car = Make("ParkedCar");
            car.transform().SetPosition(Vec3(start.x, 0, start.z) + d * r + Vec3(0, 0.8f, 0));
            car.AddComponent<BoxCollider>().size = {1.2f, 1.6f, 1.2f};
        }
    }
    Step();
    reset->ResetBike();
    EXPECT_NEAR(glm::distance(position(), start + Vec3(0, 2, 0)), 0.0f, 1e-4f);
    // A quaternion and its negative are the same turn, so the sign of the dot product is ignored.
    EXPECT_NEAR(std::abs(glm::dot(bike->transform().rotation(), heading)), 1.0f, 1e-5f);
}

TEST_F(BikeSmartResetTest, OneFreeSpotIsFoundOnTheFirstRingThatHasOne) {
    const Vec3 start = position();
    const Vec3 forward = bike->transform().forward();
    // Block the whole first ring; the second ring's first probe (straight ahead) is free.
    for (int i = 0; i < 12; ++i) {
        const Vec3 d = glm::angleAxis(glm::radians(30.0f * i), kUp) * forward;
        auto& car = Make("ParkedCar");
        car.transform().SetPosition(Vec3(start.x, 0, start.z) + d * 2.0f + Vec3(0, 0.8f, 0));
        car.AddComponent<BoxCollider>().size = {0.6f, 1.6f, 0.6f};
    }
    Step();
    reset->ResetBike();
    // Only x and z are compared below, since the height comes from the road and not from the
    // start.
    const Vec3 expected = start + forward * 4.0f;
    EXPECT_NEAR(position().x, expected.x, 1e-3f);
    EXPECT_NEAR(position().z, expected.z, 1e-3f);
}

TEST_F(BikeSmartResetTest, TooSmallASearchSkipsTheProbesAndLiftsInPlace) {
    const Vec3 start = position();
    // Smaller than the first ring at 2 units, so there is no ring left to try.
    reset->maxRadius = 1;
    reset->ResetBike();
    EXPECT_NEAR(glm::distance(position(), start + Vec3(0, 2, 0)), 0.0f, 1e-4f);
}

TEST_F(BikeSmartResetTest, NoRoadUnderAnyProbeLiftsInPlace) {
    road->SetActive(false);
    Step();
    const Vec3 start = position();
    reset->ResetBike();
    EXPECT_NEAR(glm::distance(position(), start + Vec3(0, 2, 0)), 0.0f, 1e-4f);
}

}  // namespace
