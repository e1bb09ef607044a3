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
        float zoom;
        float expected;
    } const cases[] = {
        {7, 7, 7, 3, 7},        // fixed limits hold against a zoom
        {8, 5, 12, 10, 12},     // zoomed out to the far limit
        {8, 5, 12, -10, 5},     // and in to the near one
        {20, 5, 12, 0, 12},     // a distance beyond the limits is brought inside
        {6, 12, 5, 0, 6},       // limits given the wrong way round still hold
    };
    for (const Case& c : cases) {
        camera.SetDistanceLimits(c.distance, c.minimum, c.maximum);
        camera.Zoom(c.zoom);
        EXPECT_FLOAT_EQ(camera.distance, c.expected) << c.distance << " in " << c.minimum << ".." << c.maximum;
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
    const Vec3 lookAt = target.transform().position() + Vec3{0, 1, 0};
    Vec3 before{0};
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        const Transform& place = camera.transform();
        EXPECT_NEAR(glm::length(place.position() - lookAt), 10, 1e-3f);
        EXPECT_GT(glm::dot(place.forward(), glm::normalize(lookAt - place.position())), 0.999f);
        if (frame > 0) {
            EXPECT_GT(glm::length(place.position() - before), 1e-4f) << "left alone it keeps turning";
        }
        before = place.position();
    }
}
}  // namespace
