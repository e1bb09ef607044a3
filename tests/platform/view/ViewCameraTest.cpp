/*
 * Places cameras, a player, a van and walls by hand, asks a ViewCamera for its pose through Frame
 * and checks where the eye and target end up. Frame first picks what to look at: a followed
 * subject, then the live camera, then the player, then nothing; source() tells which one the last
 * Frame took. The view keeps its heading between calls, so the order of calls counts. Loops over
 * cases reset the engine and use a fresh view.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/view/ViewCamera.h"

class ViewCameraTest : public GameTest {
  protected:
    // Yaw turns about the upright axis: 0 faces +z and 90 faces +x.
    VirtualCamera& Camera(const std::string& name, int priority, Vec3 at, float yawDegrees) {
        GameObject& object = Make(name);
        object.transform().SetPositionAndRotation(at, EulerDegrees(0, yawDegrees, 0));
        auto& camera = object.AddComponent<VirtualCamera>();
        camera.priority = priority;
        return camera;
    }
    GameObject& Player(Vec3 at, float yawDegrees) {
        GameObject& rider = Make("Rider");
        // The tag is what marks this object as the player; the name plays no part in these tests.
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

    // Zooming alone moves nothing; the new distance shows in the next Frame.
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

    // The same view switches over, so the pose is no longer the overhead one but the live
    // camera's, with the target 1 m ahead of the eye.
    view.mode = ViewCamera::Mode::Chase;
    pose = view.Frame();
    EXPECT_EQ(pose.eye, Vec3(0, 3, 100)) << "the chase view is the camera's own pose";
    EXPECT_NEAR(pose.target.z - pose.eye.z, 1, 1e-4f);

    high.gameObject().SetActive(false);
    EXPECT_NEAR(view.Frame().eye.x, 100, 1e-3f) << "the next camera takes over";
}

TEST_F(ViewCameraTest, WithNothingToFollowItRestsOverTheOriginAndKeepsTheLastHeading) {
    GameObject& rider = Player({0, 0, 0}, 90);
    // Called for what it leaves behind: the view now remembers the heading towards +x, which the
    // checks below rely on.
    view.Frame();
    rider.SetActive(false);
    ViewPose pose = view.Frame();
    EXPECT_EQ(view.source(), ViewCamera::Source::None);
    EXPECT_EQ(pose.target, Vec3(0, 0, 0));
    EXPECT_LT(pose.eye.x, 0) << "still looking the way the player last faced";

    // A camera looking straight down has no heading of its own.
    GameObject& top = Make("Top");
    // Pitched by 90 degrees, its forward has no part along the ground to take a heading from, so
    // the remembered one must hold.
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
        // Clears the camera of the case before, which would otherwise still be there to compete
        // for the view.
        Engine::Reset();
        ViewCamera fresh;
        fresh.mode = c.mode;
        VirtualCamera& camera = Camera("Chase", 10, {0, 2, 0}, c.yaw);
        const Transform& t = camera.transform();
        const glm::mat4 clip = ViewCamera::ViewProjection(fresh.Frame(), 16.0f / 9);
        auto screen = [&](const Vec3& world) {
            // Dividing by w turns the projected point into screen coordinates, where x grows to
            // the right and y upwards.
            const glm::vec4 p = clip * glm::vec4(world, 1);
            return Vec2(p.x / p.w, p.y / p.w);
        };
        // A point on the ground: 20 m ahead of the camera, less the camera's height of 2 m.
        const Vec3 ahead = t.position() + t.forward() * 20.0f - Vec3(0, 2, 0);
        const Vec2 centre = screen(ahead);
        EXPECT_GT(screen(ahead + t.right() * 3.0f).x, centre.x + 0.01f) << "the world is mirrored";
        EXPECT_GT(screen(ahead + t.forward() * 3.0f).y, centre.y) << "ahead is up the screen";
    }
}

// A van-sized subject with a body and a box shell, and walls to back it against.
class ViewCameraSubjectTest : public ViewCameraTest {
  protected:
    GameObject& Van(Vec3 at, float yawDegrees) {
        GameObject& van = Make("Van");
        van.transform().SetPositionAndRotation(at, EulerDegrees(0, yawDegrees, 0));
        // The long side of 5 m lies along z, the way the van faces at yaw 0, so its tail is 2.5 m
        // behind its position.
        van.AddComponent<BoxCollider>().size = {2, 2.2f, 5};
        van.AddComponent<Rigidbody>().isKinematic = true;
        return van;
    }
    GameObject& Wall(Vec3 at, Vec3 size) {
        GameObject& wall = Make("Wall");
        wall.transform().SetPosition(at);
        wall.AddComponent<BoxCollider>().size = size;
        return wall;
    }
    // Turns the point into the box's own axes and compares it with half the size. The caller must
    // pass the same size the collider has, and a point right on a face counts as outside.
    static bool InsideBox(const Vec3& p, const GameObject& box, Vec3 size) {
        const Vec3 local = glm::inverse(box.transform().rotation()) * (p - box.transform().position());
        return std::abs(local.x) < size.x / 2 && std::abs(local.y) < size.y / 2 && std::abs(local.z) < size.z / 2;
    }
};

TEST_F(ViewCameraSubjectTest, OverheadStaysOnTheSubjectWhateverItsSpeedWhileALiveCameraTrailsBehind) {
    GameObject& van = Van({0, 1, 0}, 0);
    Camera("Trailing", 10, {0, 3, -30}, 0);  // a chase camera left far behind
    view.Follow(&van);
    // A first frame before the van moves, so that the loop starts from a view already on the
    // subject.
    view.Frame();
    for (int frame = 1; frame <= 30; ++frame) {
        van.transform().SetPosition({0, 1, frame * 0.5f});  // 30 m/s
        const ViewPose pose = view.Frame(1.0f / 60);
        EXPECT_EQ(view.source(), ViewCamera::Source::Subject);
        // Centred just ahead of it, the same way ahead every frame however fast it goes.
        ASSERT_NEAR(glm::distance(pose.target, van.transform().position() + kForward * view.lead), 0, 1e-4f)
            << "frame " << frame;
    }
    // On foot the view comes nearer, and centres nearer ahead.
    view.Follow(&van, 0.5f);
    // The nearer view holds in the very next frame, with no easing from the earlier distance.
    const ViewPose near = view.Frame(1.0f / 60);
    EXPECT_NEAR(near.eye.y - van.transform().position().y, view.height * 0.5f, 1e-3f);
    EXPECT_NEAR(glm::distance(near.target, van.transform().position() + kForward * (view.lead * 0.5f)), 0, 1e-4f);
    view.Follow(nullptr);
    view.Frame(1.0f / 60);
    EXPECT_EQ(view.source(), ViewCamera::Source::LiveCamera) << "a cut-scene's camera takes the view back";
}

TEST_F(ViewCameraSubjectTest, TheChaseViewSitsBehindAndAboveAndEasesRoundATurn) {
    GameObject& van = Van({0, 1, 0}, 0);
    view.mode = ViewCamera::Mode::Chase;
    view.Follow(&van);
    // The first frame has nothing to ease from, so the eye is at its resting place at once.
    ViewPose pose = view.Frame();
    EXPECT_NEAR(pose.eye.z, -view.chaseBack, 1e-3f);
    EXPECT_NEAR(pose.eye.y, 1 + view.chaseHeight, 1e-3f);
    EXPECT_GT(pose.target.z, 0) << "looking past the van";

    van.transform().SetRotation(EulerDegrees(0, 90, 0));  // turned to +x at once
    pose = view.Frame(1.0f / 60);
    // A sixtieth of a second after the turn the eye has left its old place behind at -z, but the
    // loop below is needed to bring it round.
    EXPECT_LT(pose.eye.x, -0.1f) << "on its way round";
    EXPECT_GT(pose.eye.z, -view.chaseBack - 0.01f);
    // 120 frames of a sixtieth of a second are the two seconds in which the eye must have settled.
    for (int frame = 0; frame < 120; ++frame) pose = view.Frame(1.0f / 60);
    EXPECT_NEAR(pose.eye.x, -view.chaseBack, 0.05f) << "behind it again after two seconds";
    EXPECT_NEAR(pose.eye.z, 0, 0.05f);
}

TEST_F(ViewCameraSubjectTest, TheChaseEyeStopsShortOfAWallAndNeverGoesInsideTheVehicle) {
    struct Case {
        const char* what;
        Vec3 wallAt, wallSize;
    };
    // The van's tail is at z -2.5. The first wall's near face is at -4, which leaves 1.5 m; the
    // second's is at -2.7, which leaves 0.2 m. The third is a slab overhead, its underside at 5.9
    // m.
    const std::vector<Case> cases = {
        {"a wall 4 m behind", {0, 5, -4.5f}, {30, 10, 1}},
        {"a wall right at the tail", {0, 5, -3.2f}, {30, 10, 1}},
        {"backed into a corner with a roof", {0, 6.4f, -2}, {30, 1, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        ViewCamera fresh;
        fresh.mode = ViewCamera::Mode::Chase;
        GameObject& van = Van({0, 1.1f, 0}, 0);
        GameObject& wall = Wall(c.wallAt, c.wallSize);
        fresh.Follow(&van);
        ViewPose pose = fresh.Frame();
        // Half a second of frames, so the checks judge the view after it has had time to move and
        // not only its first pose.
        for (int frame = 0; frame < 30; ++frame) pose = fresh.Frame(1.0f / 60);
        EXPECT_FALSE(InsideBox(pose.eye, van, {2, 2.2f, 5})) << pose.eye.x << "," << pose.eye.y << "," << pose.eye.z;
        EXPECT_FALSE(InsideBox(pose.eye, wall, c.wallSize));
        // Nothing solid but the van between the eye and what it looks at.
        RaycastHit hit;
        const Vec3 look = van.transform().position() + kUp * fresh.chaseLookHeight;
        const Vec3 toEye = pose.eye - look;
        // With the eye on the point it looks at there is no direction to normalize, and nothing
        // could stand between them.
        if (glm::length(toEye) > 0.01f) {
            const bool blocked = Physics::Raycast(look, glm::normalize(toEye), glm::length(toEye), hit) &&
                                 &hit.collider->gameObject() == &wall;
            EXPECT_FALSE(blocked) << "the wall stands between the eye and the van";
        }
    }
}

// Riding away from a tall building, or with one at its side, the overhead view
// still sees the van: no wall stands between the eye and it, however it faces.
TEST_F(ViewCameraSubjectTest, OverheadSeesTheSubjectPastATallBuildingAtItsBack) {
    for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
        SCOPED_TRACE(yaw);
        Engine::Reset();
        ViewCamera fresh;
        GameObject& van = Van({0, 1.1f, 0}, yaw);
        // A block 22 m high whose face is a metre behind the van's tail, the way the van faces.
        const Vec3 back = -(EulerDegrees(0, yaw, 0) * kForward);
        // The block is not turned, so its size is swapped between the axes instead: 20 m deep the
        // way the van backs and 40 m across. At yaw 0 that gives 40 by 22 by 20.
        const Vec3 size = glm::abs(back) * 20.0f + glm::abs(Vec3(back.z, 0, back.x)) * 40.0f + Vec3(0, 22, 0);
        // The centre is 13.5 m back and half the depth is 10, so the face is 3.5 m back, 1 m
        // behind the tail. Raised by 11 m, half its height, it stands on the ground.
        GameObject& block = Wall(back * 13.5f + Vec3(0, 11, 0), size);
        fresh.Follow(&van);
        // The very first frame must already see past the building; no further frames are run to
        // let the view settle.
        const ViewPose pose = fresh.Frame();
        const Vec3 toVan = van.transform().position() - pose.eye;
        RaycastHit hit;
        const bool blocked = Physics::Raycast(pose.eye, glm::normalize(toVan), glm::length(toVan), hit) &&
                             &hit.collider->gameObject() == &block;
        EXPECT_FALSE(blocked) << "the building stands between the eye and the van";
        EXPECT_FALSE(InsideBox(pose.eye, block, size));
    }
}
