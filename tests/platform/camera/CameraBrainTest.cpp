/*
 * Checks which VirtualCamera is live and that a CameraBrain moves its own object there. The choice
 * goes by priority, then by which camera was activated last, among those that are active and
 * enabled. LiveCamera answers at once and without a brain in the scene, while the tests let the
 * engine step before they look for the pose on the brain's object.
 */
#include "GameTest.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"

class CameraBrainTest : public GameTest {
  protected:
    VirtualCamera& MakeCamera(const std::string& name, int priority, const Vec3& position) {
        GameObject& object = Make(name);
        object.transform().SetPosition(position);
        auto& camera = object.AddComponent<VirtualCamera>();
        camera.priority = priority;
        return camera;
    }
    // Gives a name even when no camera is live, so a test can compare without checking for null
    // first.
    static std::string LiveName() {
        VirtualCamera* live = CameraBrain::LiveCamera();
        return live ? live->gameObject().name : "none";
    }
};

TEST_F(CameraBrainTest, HighestPriorityIsLiveAndTiesGoToTheLatest) {
    EXPECT_EQ(LiveName(), "none");
    VirtualCamera& menu = MakeCamera("mm_Cam", 100, Vec3(0));
    VirtualCamera& car = MakeCamera("Car_Cam", 10, Vec3(1, 0, 0));
    VirtualCamera& rider = MakeCamera("Delivery_Cam", 10, Vec3(2, 0, 0));
    EXPECT_EQ(LiveName(), "mm_Cam");

    // The menu's panel chain moves the cameras by priority alone.
    menu.priority = 10;
    car.priority = 50;
    EXPECT_EQ(LiveName(), "Car_Cam");
    rider.priority = 50;
    car.priority = 10;
    EXPECT_EQ(LiveName(), "Delivery_Cam");
    menu.priority = 100;
    EXPECT_EQ(LiveName(), "mm_Cam");

    menu.priority = 10;
    rider.priority = 10;
    EXPECT_EQ(LiveName(), "Delivery_Cam") << "three-way tie: the last activated";
    // Off and on again moves car to the end of the activation order, now menu, rider, car, without
    // touching its priority.
    car.gameObject().SetActive(false);
    car.gameObject().SetActive(true);
    EXPECT_EQ(LiveName(), "Car_Cam") << "re-activated, so now the latest";
    car.SetEnabled(false);
    EXPECT_EQ(LiveName(), "Delivery_Cam");
    EXPECT_FALSE(car.isLive());
}

TEST_F(CameraBrainTest, BrainTakesThePoseOfTheLiveCamera) {
    GameObject& main = Make("Main Camera");
    auto& brain = main.AddComponent<CameraBrain>();
    VirtualCamera& tps = MakeCamera("tpsCam", 10, Vec3(1, 2, 3));
    VirtualCamera& van = MakeCamera("playerCam", 5, Vec3(7, 8, 9));
    Step();
    EXPECT_EQ(main.transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(brain.liveCamera(), &tps);

    tps.gameObject().SetActive(false);
    Step();
    EXPECT_EQ(main.transform().position(), Vec3(7, 8, 9));
    EXPECT_EQ(brain.liveCamera(), &van);

    GameObject::Destroy(&van.gameObject());
    // tps is still inactive, so with van destroyed no camera is left to choose.
    Step(2);
    EXPECT_EQ(brain.liveCamera(), nullptr);
    EXPECT_EQ(main.transform().position(), Vec3(7, 8, 9)) << "with no live camera it stays";
}
