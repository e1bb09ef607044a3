/*
 * Runs the parking glide as a routine and checks where the vehicle stands partway, at the end, and
 * when something it depends on is missing. The glide takes one over speed seconds and moves the
 * vehicle to the slot's x, z and rotation while keeping its own height.
 */
#include "GameTest.h"
#include "player/ParkingGlide.h"

namespace {

class ParkingGlideTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        vehicle = &Make("Van");
        // Height and tilt differ from the slot's, so the checks can tell which values come from
        // the vehicle and which from the slot.
        vehicle->transform().SetPositionAndRotation({0, 3, 0}, EulerDegrees(0, 0, 10));
        slot = &Make("Slot");
        slot->transform().SetPositionAndRotation({10, 0.5f, 4}, EulerDegrees(0, 90, 0));
        runner = &vehicle->AddComponent<Component>();
    }
    Vec3 position() const { return vehicle->transform().position(); }

    GameObject* vehicle = nullptr;
    GameObject* slot = nullptr;
    Component* runner = nullptr;
};

TEST_F(ParkingGlideTest, EndsOnTheSlotsGroundPositionAtTheVehiclesOwnHeightAfterOneOverSpeedSeconds) {
    runner->StartRoutine(ParkingGlide(vehicle, slot, 2.0f));
    // Speed 2 means a glide of 0.5 s, so 0.25 s is halfway: x = 5 and z = 2, with the height still
    // 3.
    RunFor(0.25f);
    EXPECT_NEAR(position().x, 5.0f, 0.2f);
    EXPECT_NEAR(position().z, 2.0f, 0.1f);
    EXPECT_FLOAT_EQ(position().y, 3.0f);

    RunFor(0.3f);
    EXPECT_EQ(position(), Vec3(10, 3, 4));
    const Quat end = vehicle->transform().rotation();
    // A rotation and its negated quaternion are the same turn, so the absolute dot product has to
    // be 1; the vehicle's 10 degree tilt is gone.
    EXPECT_NEAR(std::abs(glm::dot(end, slot->transform().rotation())), 1.0f, 1e-5f);
    EXPECT_EQ(Engine::Get().runningRoutines(), 0u);
}

TEST_F(ParkingGlideTest, NonPositiveSpeedParksAtOnceInsteadOfNeverArriving) {
    runner->StartRoutine(ParkingGlide(vehicle, slot, 0.0f));
    // Checked without running a frame: the parking happens within the start of the routine.
    EXPECT_EQ(position(), Vec3(10, 3, 4));
    EXPECT_TRUE(Logged("parked at once"));
}

TEST_F(ParkingGlideTest, LosingTheSlotOrTheVehicleMidGlideIsSafe) {
    runner->StartRoutine(ParkingGlide(vehicle, slot, 1.0f));
    RunFor(0.2f);
    // The vehicle still arrives, so the glide cannot depend on reading the slot until the end.
    GameObject::Destroy(slot);
    RunFor(1.0f);
    EXPECT_EQ(position(), Vec3(10, 3, 4));

    auto& other = Make("Bike");
    auto& slot2 = Make("Slot2");
    slot2.transform().SetPosition({-5, 0, 0});
    // The routine runs on the van's component, so destroying the bike does not take the runner
    // with it; the glide has to notice the loss and end by itself.
    runner->StartRoutine(ParkingGlide(&other, &slot2, 1.0f));
    Step();
    GameObject::Destroy(&other);
    RunFor(1.5f);
    EXPECT_EQ(Engine::Get().runningRoutines(), 0u);
}

}  // namespace
