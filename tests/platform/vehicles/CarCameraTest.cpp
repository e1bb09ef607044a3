/*
 * Checks that a follow camera snaps behind its van, keeps up while the van drives, and stays put
 * once it has no target.
 */
#include "VehicleTest.h"
#include "platform/vehicles/CarCamera.h"

TEST_F(PhysicsTest, CarCameraChasesItsVanAndRestsWhenCleared) {
    MakeGround();
    GameObject& van = MakeVan(Vec3(0, 1, 0));
    auto* car = van.GetComponent<CarController>();
    GameObject& cameraObject = Make("PlayerCam");
    auto& camera = cameraObject.AddComponent<CarCamera>();
    camera.SetTarget(car);
    // No step has run since SetTarget, so the snap has to happen inside that call.
    EXPECT_NEAR(cameraObject.transform().position().z, -camera.rig.distance, 1e-3f)
        << "snapped behind at once";

    car->StartEngine();
    car->SetCanControl(true);
    car->SetThrottle(1);
    RunFor(3);
    Vec3 offset = cameraObject.transform().position() - van.transform().position();
    EXPECT_LT(offset.z, 0.0f) << "behind the van";
    EXPECT_GT(offset.y, 1.0f) << "above it";
    EXPECT_LT(glm::length(offset), 12.0f) << "and keeping up";

    camera.SetTarget(nullptr);
    Vec3 resting = cameraObject.transform().position();
    RunFor(1);
    EXPECT_EQ(cameraObject.transform().position(), resting);

    camera.SetTarget(car);
    // The camera is following again when the van goes, so it must drop its pointer to the car
    // instead of reading a destroyed component.
    GameObject::Destroy(&van);
    RunFor(0.5f);
    EXPECT_EQ(camera.target(), nullptr);
}
