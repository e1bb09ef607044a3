/*
 * Shakes an object about its local position and checks that it stops in time and returns exactly
 * to where it was.
 */
#include <glm/glm.hpp>

#include "GameTest.h"
#include "player/CameraShake.h"

namespace {

class CameraShakeTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        camera = &Make("Camera");
        // Away from the origin, so that settling at zero instead of the old place would be
        // noticed.
        camera->transform().SetLocalPosition({1, 2, 3});
        shake = &camera->AddComponent<CameraShake>();
        Step();
    }
    Vec3 position() const { return camera->transform().localPosition(); }

    GameObject* camera = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, ShakesWithinMagnitudeThenSettlesExactlyWhereItWas) {
    shake->Shake(0.5f, 0.25f);
    bool moved = false;
    for (int frame = 0; frame < 14; ++frame) {
        Step();
        EXPECT_LE(glm::distance(position(), Vec3(1, 2, 3)), 0.5f + 1e-5f);
        moved = moved || position() != Vec3(1, 2, 3);
    }
    EXPECT_TRUE(moved);
    RunFor(0.1f);
    EXPECT_EQ(position(), Vec3(1, 2, 3));
    EXPECT_EQ(shake->shakeTimeRemaining, 0.0f);
}

TEST_F(CameraShakeTest, DampingSpeedShortensTheShake) {
    // At speed 2 the time runs down twice as fast: a shake of 0.5 s lasts 0.25 s, so it is still
    // going at 0.2 s and over by 0.3 s.
    shake->dampingSpeed = 2.0f;
    shake->Shake(0.1f, 0.5f);
    RunFor(0.2f);
    EXPECT_GT(shake->shakeTimeRemaining, 0.0f);
    RunFor(0.1f);
    EXPECT_EQ(shake->shakeTimeRemaining, 0.0f);
    EXPECT_EQ(position(), Vec3(1, 2, 3));
}

TEST_F(CameraShakeTest, RestartShakesAgainForTheLastDuration) {
    shake->Shake(0.2f, 0.4f);
    RunFor(1.0f);
    // Given no duration, it takes the 0.4 s of the last shake: still going after 0.3 s, over after
    // 0.45 s.
    shake->Shake_N();
    RunFor(0.3f);
    EXPECT_GT(shake->shakeTimeRemaining, 0.0f);
    RunFor(0.15f);
    EXPECT_EQ(shake->shakeTimeRemaining, 0.0f);
    EXPECT_EQ(position(), Vec3(1, 2, 3));
}

}  // namespace
