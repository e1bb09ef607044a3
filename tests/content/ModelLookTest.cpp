/*
 * Hangs the content's looks on bare objects and checks what they do to limbs, wheels, lamps, snow
 * and barrier meshes, with no level loaded. A test sets an input on an animator, body, car or
 * sound, steps frames, then reads local rotations, emissive colours or playing states. The input
 * has to come before the step that is to show it. The barrier alone is checked as built, without a
 * frame run.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "content/look/MarkerLook.h"
#include "content/look/PersonLook.h"
#include "content/look/VehicleLook.h"
#include "content/look/WeatherLook.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RigBuilder.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/vehicles/CarController.h"
#include "platform/Time.h"

namespace {
// The angle a limb is turned forward (negative) or back about its hip or shoulder, in degrees.
float Swing(const GameObject* limb) {
    // Turns the limb's hanging direction by its local rotation and measures it in the side plane,
    // so turning the whole figure changes nothing. A limb held straight ahead gives (0, 0, 1), and
    // atan2(-1, 0) is -90 degrees; one hanging down gives 0.
    const Vec3 down = limb->transform().localRotation() * Vec3(0, -1, 0);
    return glm::degrees(std::atan2(-down.z, -down.y));
}
}  // namespace

class ModelLookTest : public GameTest {};

TEST_F(ModelLookTest, AFigureWalksStandsAndCarriesAsItsAnimatorAndRigSay) {
    GameObject& person = Make("Customer");
    auto& animator = person.AddComponent<Animator>();
    auto& rig = person.AddComponent<RigBuilder>();
    // The carry layer starts switched off but at full weight, so the arms stay free until
    // SetLayerActive turns on index 0.
    rig.layers = {{"CarryParcel", false, 1}};
    FigurePose& pose = PersonLook::Attach(person, PersonLook::Style(2));
    Step(30);
    EXPECT_LT(std::abs(Swing(pose.leftLeg.get())), 3) << "standing still, legs straight";

    animator.SetBool("isWalking", true);
    // The widest swing is kept because a leg passes through upright in its stride, where a single
    // frame could read near 0.
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        widest = std::max(widest, std::abs(Swing(pose.leftLeg.get())));
        // The legs swing opposite ways.
        EXPECT_NEAR(Swing(pose.leftLeg.get()), -Swing(pose.rightLeg.get()), 0.5f);
    }
    EXPECT_GT(widest, 20) << "a walking stride";

    animator.SetBool("isWalking", false);
    rig.SetLayerActive(0, true);
    Step(60);
    EXPECT_LT(Swing(pose.leftArm.get()), -60) << "both arms held out in front for the parcel";
    EXPECT_LT(Swing(pose.rightArm.get()), -60);
    // If the full reach were -80 degrees, half the weight would give about -40, inside the window
    // of -50 to -25. An arm that ignored the weight would stay beyond -60 and fail.
    rig.layers[0].weight = 0.5f;
    Step(60);
    EXPECT_GT(Swing(pose.leftArm.get()), -50) << "half the layer's weight, half the reach";
    EXPECT_LT(Swing(pose.leftArm.get()), -25);
}

TEST_F(ModelLookTest, AFigureMovedOverTheGroundWalksWithoutBeingToldAndASeatedOneNeverDoes) {
    GameObject& walker = Make("Pedestrian");
    FigurePose& pose = PersonLook::Attach(walker, PersonLook::Style(1));
    GameObject& driver = Make("Driver");
    FigurePose& seated = PersonLook::Attach(driver, PersonLook::Style(0), true);
    Step();
    for (int i = 0; i < 40; ++i) {
        walker.transform().SetPosition(walker.transform().position() + Vec3(0, 0, 1.4f * kFrame));
        // The driver moves at 10 m/s against the walker's 1.4, so his still legs come from the
        // seated flag and not from slowness.
        driver.transform().SetPosition(driver.transform().position() + Vec3(0, 0, 10 * kFrame));
        Step();
    }
    EXPECT_GT(pose.walkBlend(), 0.9f);
    EXPECT_EQ(seated.walkBlend(), 0);
    EXPECT_LT(Swing(seated.leftLeg.get()), -80) << "thighs forward on the seat";
}

TEST_F(ModelLookTest, TheVansWheelsTurnWithItsSpeedAndItsLampsFollowTheControls) {
    GameObject& van = Make("Van");
    van.AddComponent<BoxCollider>().size = {2, 2.2f, 5};
    auto& body = van.AddComponent<Rigidbody>();
    // There is no floor here, so with gravity on the van would fall during the steps.
    body.useGravity = false;
    auto& car = van.AddComponent<CarController>();
    GameObject& siren = Make("Siren", &van);
    VehicleLook::AttachVan(van, {1, 1, 1, 1}, &siren, nullptr);
    auto* drive = van.GetComponent<WheelsAndLamps>();
    ASSERT_NE(drive, nullptr);
    ASSERT_EQ(drive->wheels.size(), 4u);
    ASSERT_EQ(drive->steering.size(), 2u) << "the front wheels steer";

    Step();
    const Quat still = drive->wheels[0]->transform().localRotation();
    // The speed is set on the body while the engine is off, so the wheels must take their turn
    // from the van's motion.
    body.SetVelocity({0, 0, 5});
    Step();
    const Quat rolled = drive->wheels[0]->transform().localRotation();
    // 5 m/s on wheels of 0.4 m turns them 12.5 radians a second.
    EXPECT_NEAR(glm::angle(rolled * glm::inverse(still)), 12.5f * kFrame, 0.05f);
    body.SetVelocity({0, 0, 0});

    car.SetSteer(1);
    Step();
    const Vec3 ahead = drive->steering[0]->transform().localRotation() * kForward;
    EXPECT_NEAR(glm::degrees(std::atan2(ahead.x, ahead.z)), car.maxSteerAngle, 0.5f) << "full lock to the right";

    // This is a copy, so it keeps the unbraked colour when the lamp's own changes.
    const Color dim = drive->brakeLights->emissive;
    car.SetBrake(1);
    Step();
    EXPECT_GT(drive->brakeLights->emissive.r, dim.r * 2) << "the brake lights brighten";

    car.indicatorMode = IndicatorMode::Left;
    // A blinking lamp is dark part of the time, so each side's peak over 90 frames is compared.
    float leftOn = 0, rightOn = 0;
    for (int i = 0; i < 90; ++i) {
        Step();
        leftOn = std::max(leftOn, drive->leftIndicators->emissive.r);
        rightOn = std::max(rightOn, drive->rightIndicators->emissive.r);
    }
    EXPECT_GT(leftOn, 0.9f) << "the left indicator blinks";
    EXPECT_LT(rightOn, 0.1f) << "the right one stays dark";
    for (const auto& light : drive->headlights) EXPECT_FALSE(light->enabled()) << "engine off, headlights off";
    car.StartEngine();
    Step();
    for (const auto& light : drive->headlights) EXPECT_TRUE(light->enabled());
    EXPECT_NE(siren.GetComponentInChildren<MeshRenderer>(), nullptr) << "the siren's lights ride on its own object";
}

TEST_F(ModelLookTest, SnowFallsExactlyWhileTheSnowWindSounds) {
    GameObject& weather = Make("Weather");
    auto& wind = Make("SnowWind").AddComponent<AudioSource>();
    wind.clip = AudioClip::Get("snow_wind", 12);
    wind.loop = true;
    auto& snow = Make("Snow", &weather).AddComponent<ParticleEffect>();
    // Neither the snow's duration nor the looped wind can run out during the test; only Play and
    // Stop change them.
    snow.duration = 1e6f;
    snow.Stop();
    auto& follow = weather.AddComponent<ShowerWithSound>();
    follow.sound = &wind;
    follow.shower = &snow;
    Step(2);
    EXPECT_FALSE(snow.isPlaying());
    wind.Play();
    Step(2);
    EXPECT_TRUE(snow.isPlaying());
    wind.Stop();
    Step(2);
    EXPECT_FALSE(snow.isPlaying());
}

TEST_F(ModelLookTest, AFailBarrierStandsOnTheStreetEvenWhenTheZoneReachesBelowIt) {
    GameObject& zone = Make("FailZone");
    zone.transform().SetPosition({80, 0, 120});
    auto& box = zone.AddComponent<BoxCollider>();
    // A box 6 m high around a zone at street height reaches from -3 to 3. Boards fitted to the
    // whole box would start 3 m under the street.
    box.size = {14, 6, 14};
    box.isTrigger = true;
    MarkerLook::FailBarrier(zone, box);
    const auto renderers = zone.GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 2u) << "boards and a see-through wall";
    for (const auto* renderer : renderers) {
        float low = 1e9f, high = -1e9f;
        for (const Vec3& p : renderer->mesh->positions) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        EXPECT_NEAR(low, 0, 0.01f) << renderer->mesh->name << " starts at the street, not under it";
        EXPECT_GT(high, 0.95f) << renderer->mesh->name;
        EXPECT_LE(high, 2.6f);
    }
}
