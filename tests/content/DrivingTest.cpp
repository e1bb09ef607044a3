// The van and the motorbike driven round a block of level 1 in the real
// gameplay scene through the desk's own controls (the keys and the stick,
// mapped by ControlMap, applied by DesktopControls), before and after an
// order is accepted: they stay upright, come round, stop when braked and
// stand still when let go.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GameTest.h"
#include "app/ControlMap.h"
#include "app/DesktopControls.h"
#include "content/GameContent.h"
#include "content/GameplayScene.h"
#include "core/SaveData.h"
#include "delivery/DeliverySystem_Handler.h"
#include "mission/GameManager_KVR.h"
#include "platform/LaunchOptions.h"
#include "platform/Scenes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerActivate_KVR.h"

namespace {
constexpr float kMaxTiltDegrees = 30;
constexpr float kCruiseKmh = 32;
constexpr float kCornerKmh = 16;

float TiltDegrees(const GameObject& vehicle) {
    return glm::degrees(std::acos(std::clamp(glm::dot(vehicle.transform().up(), kUp), -1.0f, 1.0f)));
}

float Flat(const Vec3& v) { return glm::length(Vec2(v.x, v.z)); }

float Kmh(const GameObject& vehicle) { return Flat(vehicle.GetComponent<Rigidbody>()->velocity()) * 3.6f; }
}  // namespace

class DrivingTest : public GameTest {
  public:
    // The garage's choice: slot 3 is the van, 0 the first motorbike.
    void Load(bool van) {
        SaveData::Instance = std::make_unique<SaveData>();
        RegisterGameContent();
        PlayerActivate_KVR::selectedPlayerindex = van ? 3 : 0;
        LaunchOptions::Current().levelIndex = 0;
        LaunchOptions::Current().seed = 3;
        ASSERT_TRUE(Scenes::LoadImmediately(kGameplayScene));
        // The handling alone is under test: no traffic or people to meet on the way round.
        GameObject::FindByPath("Gameplay/Traffic")->SetActive(false);
        GameObject::FindByPath("Gameplay/Pedestrians")->SetActive(false);
        Step();
        // The how-to pages, read with Enter as a player would.
        for (int page = 0; page < 3; ++page) Tap(Key::Enter);
    }

    // One frame of the window's loop, headless: the input pressed, applied, stepped.
    void Frame(const InputFrame& input) {
        const DesktopControls::LiveForm form = DesktopControls::FindLiveForm();
        controls.PressActions(input, held, form);
        controls.Apply(ControlMap::Axes(input, form.type == PlayerType::Tps), form);
        held = input;
        Step();
        const GameObject* vehicle = Vehicle();
        if (vehicle) worstTilt = std::max(worstTilt, TiltDegrees(*vehicle));
    }
    void Tap(Key key) {
        InputFrame down = held;
        down.Set(key, true);
        Frame(down);
        down.Set(key, false);
        Frame(down);
    }
    void Hold(const InputFrame& input, float seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) Frame(input);
    }
    GameObject* Vehicle() const {
        const DesktopControls::LiveForm form = DesktopControls::FindLiveForm();
        return form.type == PlayerType::Tps ? nullptr : form.object;
    }

    // Walks the rider to the vehicle's side and gets on with F.
    void GetOn(bool van) {
        PlayerActivate_KVR& player = *PlayerActivate_KVR::instance;
        GameObject* vehicle = van ? player.currentPlayer.get() : player.CurrentbikePlayer.get();
        ASSERT_TRUE(vehicle);
        player.tpsPlayer->transform().SetPosition(vehicle->transform().position() + Vec3(-1.6f, 0, 0));
        Hold({}, 0.3f);
        Tap(Key::F);
        Hold({}, 2.5f);
        ASSERT_EQ(Vehicle(), vehicle) << "the get-in key did not put the rider on";
    }

    // Level 1's motorbike, got on and put down at `at`, turned `yawDegrees` from +z.
    GameObject* BikeRiddenFrom(const Vec3& at, float yawDegrees) {
        Load(false);
        GetOn(false);
        GameObject* bike = Vehicle();
        if (bike) bike->transform().SetPositionAndRotation(at, glm::angleAxis(glm::radians(yawDegrees), kUp));
        return bike;
    }

    // Drives through the points in turn with W, Space and the stick, as a
    // player steering at a target would. False when a point is not reached in time.
    bool DriveThrough(const std::vector<Vec3>& points, float secondsEach) {
        for (const Vec3& target : points) {
            bool reached = false;
            for (int f = 0; f < static_cast<int>(secondsEach * 60) && !reached; ++f) {
                GameObject* vehicle = Vehicle();
                if (!vehicle) return false;
                const Vec3 at = vehicle->transform().position();
                Vec3 to = target - at;
                to.y = 0;
                if (glm::length(to) < 7) {
                    reached = true;
                    break;
                }
                Vec3 ahead = vehicle->transform().forward();
                ahead.y = 0;
                ahead = glm::normalize(ahead);
                const Vec3 dir = glm::normalize(to);
                // Positive when the target lies to the right (+x is right of +z).
                const float side = ahead.z * dir.x - ahead.x * dir.z;
                const float angle = std::atan2(side, glm::dot(ahead, dir));
                const float kmh = Kmh(*vehicle);
                const float wanted = std::abs(angle) > 0.35f || glm::length(to) < 15 ? kCornerKmh : kCruiseKmh;
                InputFrame input;
                input.Set(PadAxis::LeftX, std::clamp(angle * 2.5f, -1.0f, 1.0f));
                input.Set(Key::W, kmh < wanted);
                input.Set(Key::Space, kmh > wanted + 8);
                Frame(input);
            }
            if (!reached) return false;
        }
        return true;
    }

    // From cruising speed: throttle let go and the brake held. The metres rolled until it stands.
    float BrakingDistance() {
        GameObject* vehicle = Vehicle();
        InputFrame throttle;
        throttle.Set(Key::W, true);
        for (int f = 0; f < 600 && Kmh(*vehicle) < kCruiseKmh; ++f) Frame(throttle);
        EXPECT_GE(Kmh(*vehicle), kCruiseKmh) << "never got up to speed";
        const Vec3 from = vehicle->transform().position();
        InputFrame brake;
        brake.Set(Key::Space, true);
        for (int f = 0; f < 600 && Kmh(*vehicle) > 0.5f; ++f) Frame(brake);
        return Flat(vehicle->transform().position() - from);
    }

    // How far it creeps in three seconds with nothing held.
    float Creep() {
        GameObject* vehicle = Vehicle();
        const Vec3 from = vehicle->transform().position();
        Hold({}, 3);
        return Flat(vehicle->transform().position() - from);
    }

    void AcceptTheOrder() {
        for (int wait = 0; wait < 40 * 60 && !DeliverySystem_Handler::instance->acceptButton->CanPress(); ++wait)
            Frame({});
        Tap(Key::Enter);
        ASSERT_TRUE(DeliverySystem_Handler::instance->orderAccepted);
        Hold({}, 8);  // its cut-scene
    }

    void RoundTheBlock(bool van);
    void FullLockAtTopSpeed(bool van);

    DesktopControls controls;
    InputFrame held;
    float worstTilt = 0;
};

// The block east of the first street: up it, right along the second row, down, and back.
void DrivingTest::RoundTheBlock(bool van) {
    const std::vector<Vec3> block = {{0, 0, 40}, {40, 0, 40}, {40, 0, 0}, {0, 0, 0}, {0, 0, 30}};
    Load(van);
    GetOn(van);
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "after the order is accepted" : "before the order");
        worstTilt = 0;
        EXPECT_TRUE(DriveThrough(block, 25)) << "did not come round the block; at "
                                             << Vehicle()->transform().position().x << ","
                                             << Vehicle()->transform().position().z;
        EXPECT_LT(worstTilt, kMaxTiltDegrees);
        EXPECT_LT(BrakingDistance(), 8.0f);
        EXPECT_LT(Creep(), 0.3f);
        if (!accepted) AcceptTheOrder();
    }
}

// On the open ground beyond the last street: flat out, then the stick hard over.
void DrivingTest::FullLockAtTopSpeed(bool van) {
    Load(van);
    GetOn(van);
    GameObject* vehicle = Vehicle();
    vehicle->transform().SetPositionAndRotation(vehicle->transform().position() + Vec3(-35, 0.3f, 0),
                                                IdentityRotation());
    InputFrame flatOut;
    flatOut.Set(Key::W, true);
    Hold(flatOut, 6);
    const float top = Kmh(*vehicle);
    EXPECT_GT(top, 45) << "flat out for six seconds";
    worstTilt = 0;
    InputFrame hardOver = flatOut;
    hardOver.Set(PadAxis::LeftX, 1);
    Hold(hardOver, 4);
    EXPECT_LT(worstTilt, kMaxTiltDegrees) << "from " << top << " km/h";
    EXPECT_GT(Kmh(*vehicle), 5) << "still driving";
}

TEST_F(DrivingTest, TheMotorbikeStaysUprightAtFullLockAtTopSpeed) { FullLockAtTopSpeed(false); }

TEST_F(DrivingTest, TheVanStaysUprightAtFullLockAtTopSpeed) { FullLockAtTopSpeed(true); }

TEST_F(DrivingTest, TheMotorbikeGoesRoundABlockStaysUprightStopsWhenBrakedAndStandsStill) { RoundTheBlock(false); }

TEST_F(DrivingTest, TheVanGoesRoundABlockStaysUprightStopsWhenBrakedAndStandsStill) { RoundTheBlock(true); }

// Ridden nose first into a building's wall and held there, then steered away
// with the throttle open (or backed off): it gets away from the wall, not
// just backwards.
TEST_F(DrivingTest, TheMotorbikeNoseToAWallGetsAwayWithThrottleAndLock) {
    struct Escape {
        const char* keys;
        Key throttle, steer;
    };
    for (const Escape& escape : {Escape{"W and A", Key::W, Key::A}, Escape{"W and D", Key::W, Key::D},
                                 Escape{"S and A", Key::S, Key::A}}) {
        SCOPED_TRACE(escape.keys);
        // Facing +x, at the wall of the block that starts at x = 6.
        GameObject* bike = BikeRiddenFrom({2, 0.3f, 20}, 90);
        ASSERT_TRUE(bike);
        InputFrame intoTheWall;
        intoTheWall.Set(Key::W, true);
        Hold(intoTheWall, 2);
        const Vec3 against = bike->transform().position();
        ASSERT_GT(against.x, 4.5f) << "never reached the wall";
        ASSERT_LT(Kmh(*bike), 1) << "not held at the wall";
        InputFrame away;
        away.Set(escape.throttle, true);
        away.Set(escape.steer, true);
        Hold(away, 3);
        EXPECT_GT(Flat(bike->transform().position() - against), 3) << "still at the wall";
        EXPECT_LT(worstTilt, kMaxTiltDegrees);
    }
}

// Ridden at a building's wall on a slant with the throttle held, it glides
// along the wall instead of standing stuck against it.
TEST_F(DrivingTest, TheMotorbikeRiddenAtAWallOnASlantGlidesAlongIt) {
    // 20 degrees off straight at the wall of the block that starts at x = 6.
    GameObject* bike = BikeRiddenFrom({2, 0.3f, 20}, 70);
    ASSERT_TRUE(bike);
    InputFrame throttle;
    throttle.Set(Key::W, true);
    Hold(throttle, 4);
    const Vec3 at = bike->transform().position();
    EXPECT_GT(at.x, 5) << "never reached the wall";
    EXPECT_GT(at.z - 20, 10) << "stuck at the wall; it stands at " << at.x << "," << at.z;
    EXPECT_LT(worstTilt, kMaxTiltDegrees);
}

// A right turn at a junction, taken at city speed from the lane the traffic keeps:
// full right at the junction's edge brings the motorbike round into the cross
// street without running onto its far pavement.
TEST_F(DrivingTest, TheMotorbikeTurnsRightAtAJunctionWithinTheCrossStreet) {
    // The cross street at z = 40; its road ends 3.6 m either side of the middle.
    constexpr float kJunctionEdge = 34, kFarKerb = 43.6f;
    for (const float kmh : {20.0f, 30.0f}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(kmh)) + " km/h");
        GameObject* bike = BikeRiddenFrom({2, 0.3f, 10}, 0);
        ASSERT_TRUE(bike);
        InputFrame keys;
        for (int f = 0; f < 600 && bike->transform().position().z < kJunctionEdge; ++f) {
            keys.Set(Key::W, Kmh(*bike) < kmh);
            Frame(keys);
        }
        ASSERT_NEAR(Kmh(*bike), kmh, 3) << "not at speed at the junction";
        float furthest = 0, heading = 0;
        for (int f = 0; f < 120 && heading < 85; ++f) {
            keys.Set(Key::D, true);
            keys.Set(Key::W, Kmh(*bike) < kmh);
            Frame(keys);
            const Vec3 ahead = bike->transform().forward();
            heading = glm::degrees(std::atan2(ahead.x, ahead.z));
            furthest = std::max(furthest, bike->transform().position().z);
        }
        EXPECT_GE(heading, 85) << "not round in 2 s";
        EXPECT_LT(furthest + bike->GetComponent<BoxCollider>()->size.x / 2, kFarKerb) << "onto the far pavement";
        EXPECT_LT(worstTilt, kMaxTiltDegrees);
    }
}

