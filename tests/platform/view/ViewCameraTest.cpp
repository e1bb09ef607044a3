#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/view/ViewCamera.h"

class ViewCameraTest : public GameTest {
  protected:
    VirtualCamera& Camera(const std::string& name, int priority, Vec3 at, float yawDegrees) {
        GameObject& object = Make(name);
        object.transform().SetPositionAndRotation(at, EulerDegrees(0, yawDegrees, 0));
        auto& camera = object.AddComponent<VirtualCamera>();
        camera.priority = priority;
        return camera;
    }
    GameObject& Player(Vec3 at, float yawDegrees) {
        GameObject& rider = Make("Rider");
        rider.tag = "Player";
        rider.transform().SetPositionAndRotation(at, EulerDegrees(0, yawDegrees, 0));
        return rider;
    }
    ViewCamera view;
};

TEST_F(ViewCameraTest, LooksDownBehindThePlayerTurnedWithItsHeading) {
    Player({5, 0, 5}, 90);  // facing +x
    ViewPose pose = view.Frame();
    EXPECT_EQ(view.source(), ViewCamera::Source::Player);
    EXPECT_NEAR(glm::distance(pose.target, Vec3(5, 0, 5)), 0, 1e-4f);
    EXPECT_NEAR(pose.eye.x, 5 - view.back, 1e-3f) << "behind is -x for a player facing +x";
    EXPECT_NEAR(pose.eye.y, view.height, 1e-3f);
    EXPECT_NEAR(pose.eye.z, 5, 1e-3f);

    view.Zoom(2);
    EXPECT_NEAR(view.Frame().eye.y, 2 * view.height, 1e-3f);
    view.Zoom(100);
    EXPECT_FLOAT_EQ(view.zoom, 4) << "zoom stops at its limit";
}

TEST_F(ViewCameraTest, TheLiveCameraWinsOverThePlayerAndTheHighestPriorityIsLive) {
    Player({0, 0, 0}, 0);
    Camera("Low", 5, {100, 3, 0}, 0);
    VirtualCamera& high = Camera("High", 20, {0, 3, 100}, 0);
    ViewPose pose = view.Frame();
    EXPECT_EQ(view.source(), ViewCamera::Source::LiveCamera);
    // Past the chase camera, onto the vehicle it follows.
    EXPECT_NEAR(glm::distance(pose.target, Vec3(0, 3, 100 + view.lookAhead)), 0, 1e-3f);

    view.ToggleMode();
    pose = view.Frame();
    EXPECT_EQ(pose.eye, Vec3(0, 3, 100)) << "the chase view is the camera's own pose";
    EXPECT_NEAR(pose.target.z - pose.eye.z, 1, 1e-4f);

    high.gameObject().SetActive(false);
    EXPECT_NEAR(view.Frame().eye.x, 100, 1e-3f) << "the next camera takes over";
}

TEST_F(ViewCameraTest, WithNothingToFollowItRestsOverTheOriginAndKeepsTheLastHeading) {
    GameObject& rider = Player({0, 0, 0}, 90);
    view.Frame();
    rider.SetActive(false);
    ViewPose pose = view.Frame();
    EXPECT_EQ(view.source(), ViewCamera::Source::None);
    EXPECT_EQ(pose.target, Vec3(0, 0, 0));
    EXPECT_LT(pose.eye.x, 0) << "still looking the way the player last faced";

    // A camera looking straight down has no heading of its own.
    GameObject& top = Make("Top");
    top.transform().SetRotation(EulerDegrees(90, 0, 0));
    top.AddComponent<VirtualCamera>();
    EXPECT_LT(view.Frame().eye.x, 0);
}

TEST_F(ViewCameraTest, WhatIsRightOfThePlayerShowsRightOnScreenAndWhatIsAheadShowsUp) {
    struct Case {
        float yaw;
        ViewCamera::Mode mode;
    };
    for (const Case& c : {Case{0, ViewCamera::Mode::Overhead}, Case{90, ViewCamera::Mode::Overhead},
                          Case{200, ViewCamera::Mode::Chase}}) {
        SCOPED_TRACE(c.yaw);
        Engine::Reset();
        ViewCamera fresh;
        fresh.mode = c.mode;
        VirtualCamera& camera = Camera("Chase", 10, {0, 2, 0}, c.yaw);
        const Transform& t = camera.transform();
        const glm::mat4 clip = ViewCamera::ViewProjection(fresh.Frame(), 16.0f / 9);
        auto screen = [&](const Vec3& world) {
            const glm::vec4 p = clip * glm::vec4(world, 1);
            return Vec2(p.x / p.w, p.y / p.w);
        };
        const Vec3 ahead = t.position() + t.forward() * 20.0f - Vec3(0, 2, 0);
        const Vec2 centre = screen(ahead);
        EXPECT_GT(screen(ahead + t.right() * 3.0f).x, centre.x + 0.01f) << "the world is mirrored";
        EXPECT_GT(screen(ahead + t.forward() * 3.0f).y, centre.y) << "ahead is up the screen";
    }
}
