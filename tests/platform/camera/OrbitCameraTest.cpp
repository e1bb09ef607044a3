/*
 * Checks that OrbitCamera keeps its distance and tilt within limits, and that with a target it
 * circles the raised look-at point frame by frame. SetDistanceLimits both sets the limits and
 * brings the distance between them.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/Transform.h"
#include "platform/camera/OrbitCamera.h"

namespace {
using OrbitCameraTest = GameTest;

TEST_F(OrbitCameraTest, TheDistanceStaysWithinItsLimits) {
    auto& camera = Make("Camera").AddComponent<OrbitCamera>();
    struct Case {
        float distance, minimum, maximum;
        float expected;
    } const cases[] = {
        {7, 7, 7, 7},      // one fixed distance
        {8, 5, 12, 8},     // inside the limits, as asked
        {20, 5, 12, 12},   // beyond them, brought to the far one
        {2, 5, 12, 5},     // short of them, to the near one
        {6, 12, 5, 6},     // limits given the wrong way round still hold
    };
    for (const Case& c : cases) {
        camera.SetDistanceLimits(c.distance, c.minimum, c.maximum);
        EXPECT_FLOAT_EQ(camera.distance, c.expected) << c.distance << " in " << c.minimum << ".." << c.maximum;
        // Limits given as 12 and 5 end up in order, so the 6 asked for lies between them and is
        // kept.
        EXPECT_LE(camera.minDistance, camera.maxDistance);
    }
}

TEST_F(OrbitCameraTest, ItCirclesTheTargetAtItsDistanceLookingAtIt) {
    GameObject& target = Make("Target");
    target.transform().SetPosition({3, 0, -2});
    auto& camera = Make("Camera").AddComponent<OrbitCamera>();
    camera.target = &target;
    camera.lookHeight = 1;
    camera.SetDistanceLimits(10, 10, 10);
    camera.Orbit(0, 200);
    EXPECT_FLOAT_EQ(camera.pitchDegrees, camera.maxPitchDegrees) << "the tilt keeps to its limit";
    // lookHeight raises the point looked at from (3, 0, -2) to (3, 1, -2); the distance of 10 is
    // measured from there, not from the target's own position.
    const Vec3 lookAt = target.transform().position() + Vec3{0, 1, 0};
    Vec3 before{0};
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        const Transform& place = camera.transform();
        EXPECT_NEAR(glm::length(place.position() - lookAt), 10, 1e-3f);
        // A dot product over 0.999 means less than about 2.6 degrees off.
        EXPECT_GT(glm::dot(place.forward(), glm::normalize(lookAt - place.position())), 0.999f);
        if (frame > 0) {
            EXPECT_GT(glm::length(place.position() - before), 1e-4f) << "left alone it keeps turning";
        }
        before = place.position();
    }
}
}  // namespace
