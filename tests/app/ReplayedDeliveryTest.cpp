// Level 1 played with the keys alone, and then played again from the
// recording in the window. The first run drives the game in-process exactly
// as the window's loop does (input, controls, one 1/60 s step) and steers by
// what it sees of the world, only ever pressing keys, and it records them;
// the window then replays that recording under SDL's offscreen driver through
// its own input path and must end on the complete panel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ChildProcess.h"
#include "GameTest.h"
#include "app/CommandLine.h"
#include "app/ControlMap.h"
#include "app/DesktopApp.h"
#include "app/DesktopControls.h"
#include "app/GameStart.h"
#include "app/InputTape.h"
#include "content/GameSounds.h"
#include "platform/AtomicFile.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/BikeController.h"
#include "player/PlayerActivate_KVR.h"

namespace {
constexpr float kStep = 1.0f / 60;
// The window's size when none is asked for: its keys press what a tap could reach there.
constexpr Vec2 kWindow{1280, 720};

float Flat(const Vec3& v) { return glm::length(Vec2(v.x, v.z)); }

// Positive when `target` lies to the right of the way `t` faces (+x is right of +z).
float AngleTo(const Transform& t, const Vec3& target) {
    Vec3 ahead = t.forward();
    ahead.y = 0;
    Vec3 to = target - t.position();
    to.y = 0;
    if (glm::length(ahead) < 1e-4f || glm::length(to) < 1e-4f) return 0;
    ahead = glm::normalize(ahead);
    to = glm::normalize(to);
    return std::atan2(ahead.z * to.x - ahead.x * to.z, glm::dot(ahead, to));
}

bool Active(const std::string& path) {
    const GameObject* object = GameObject::FindByPath(path);
    return object && object->activeInHierarchy();
}
}  // namespace

class ReplayedDeliveryTest : public GameTest {
  public:
    void SetUp() override {
        GameTest::SetUp();
        options = CommandLine::Parse({"--scene", "Gameplay", "--level", "1", "--seed", "7"});
        ASSERT_EQ(options.error, "");
        // As the window does: the sound maker first, then the boot.
        AudioClip::SetSoundMaker(GameSounds::Make);
        ASSERT_TRUE(GameStart::Boot(options, ""));
        tape.scene = "Gameplay";
        tape.level = 1;
        tape.seed = 7;
    }

    // One frame of the window's loop.
    void Frame(const InputFrame& input) {
        tape.Record(frame, input, held);
        const DesktopControls::LiveForm form = DesktopControls::FindLiveForm();
        controls.PressActions(input, held, form, nullptr, kWindow);
        controls.Apply(ControlMap::Axes(input, form.type == PlayerType::Tps), form);
        held = input;
        Engine::Get().Step(kStep);
        ++frame;
    }
    bool Until(const std::function<bool()>& done, float seconds, const std::function<InputFrame()>& keys) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (done()) return true;
            Frame(keys());
        }
        return done();
    }
    bool Wait(const std::function<bool()>& done, float seconds) {
        return Until(done, seconds, [] { return InputFrame{}; });
    }
    void Idle(float seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) Frame({});
    }
    void Tap(Key key) {
        InputFrame down;
        down.Set(key, true);
        Frame(down);
        Frame({});
    }

    PlayerActivate_KVR& Player() { return *PlayerActivate_KVR::instance; }
    GameObject& Rider() { return *Player().tpsPlayer; }
    GameObject& Bike() { return *Player().CurrentbikePlayer; }
    float BikeKmh() { return Flat(Bike().GetComponent<Rigidbody>()->velocity()) * 3.6f; }

    // Turns with A and D and walks with W, as a player walks to a spot.
    bool WalkTo(const Vec3& target, float within = 0.5f) {
        return Until([&] { return Flat(Rider().transform().position() - target) < within; }, 20, [&] {
            const float angle = AngleTo(Rider().transform(), target);
            InputFrame keys;
            keys.Set(angle > 0 ? Key::D : Key::A, std::abs(angle) > 0.08f);
            keys.Set(Key::W, std::abs(angle) < 0.5f);
            return keys;
        });
    }
    // Turns until the look-and-press ray (from the on-foot camera over the shoulder) points at `target`.
    bool Face(const Vec3& target) {
        const Transform& eye = Player().tpsCam->transform();
        return Until([&] { return std::abs(AngleTo(eye, target)) < 0.04f; }, 5, [&] {
            InputFrame keys;
            keys.Set(AngleTo(eye, target) > 0 ? Key::D : Key::A, true);
            return keys;
        });
    }
    // Rides through the points with W, Space, A and D, and stops at the last one. Stuck
    // against something it backs off with S; fallen over, it stands the bike up with R.
    bool RideThrough(const std::vector<Vec3>& points) {
        for (size_t i = 0; i < points.size(); ++i) {
            const Vec3 target = points[i];
            const bool last = i + 1 == points.size();
            int stuck = 0, backing = 0;
            const bool reached = Until([&] { return Flat(Bike().transform().position() - target) < (last ? 2.0f : 5.0f); },
                                       60, [&] {
                                           InputFrame keys;
                                           const float angle = AngleTo(Bike().transform(), target);
                                           if (std::abs(Bike().GetComponent<BikeController>()->rollDegrees()) > 50) {
                                               keys.Set(Key::R, !held.Down(Key::R));
                                               return keys;
                                           }
                                           if (backing > 0) {
                                               --backing;
                                               keys.Set(Key::S, true);
                                               keys.Set(angle > 0 ? Key::A : Key::D, true);
                                               return keys;
                                           }
                                           const float distance = Flat(Bike().transform().position() - target);
                                           const float wanted = last && distance < 15      ? 8
                                                                : std::abs(angle) > 0.3f || distance < 12 ? 14
                                                                                                          : 30;
                                           stuck = BikeKmh() < 1.5f ? stuck + 1 : 0;
                                           if (stuck > 90) {
                                               stuck = 0;
                                               backing = 60;
                                           }
                                           keys.Set(angle > 0 ? Key::D : Key::A, std::abs(angle) > 0.05f);
                                           keys.Set(Key::W, BikeKmh() < wanted);
                                           keys.Set(Key::Space, BikeKmh() > wanted + 5);
                                           return keys;
                                       });
            if (!reached) {
                const Vec3 at = Bike().transform().position();
                ADD_FAILURE() << "the motorbike did not reach " << target.x << "," << target.z << "; it stands at "
                              << at.x << "," << at.z << " going " << BikeKmh() << " km/h, leaning "
                              << Bike().GetComponent<BikeController>()->rollDegrees() << ", kinematic "
                              << Bike().GetComponent<Rigidbody>()->isKinematic << ", under control "
                              << Bike().GetComponent<BikeController>()->canControl() << ", frame " << frame;
                return false;
            }
        }
        return Until([&] { return BikeKmh() < 0.3f; }, 10, [] {
            InputFrame keys;
            keys.Set(Key::Space, true);
            return keys;
        });
    }

    CommandLine options;
    InputTape tape;
    DesktopControls controls;
    InputFrame held;
    int64_t frame = 0;
};

TEST_F(ReplayedDeliveryTest, LevelOnePlayedWithTheKeysIsReplayedInTheWindowToTheCompletePanel) {
    Idle(1);
    // The first start's cookie question and the how-to pages, with Enter.
    for (int press = 0; press < 6 && (Active("Gameplay/Canvas/ObjectivePanelNew") ||
                                      Active("AdsController/CookieConsent"));
         ++press) {
        Tap(Key::Enter);
        Idle(0.3f);
    }
    ASSERT_FALSE(Active("Gameplay/Canvas/ObjectivePanelNew"));
    ASSERT_FALSE(Active("AdsController/CookieConsent"));

    // To the motorbike the garage left, and on with F.
    const Vec3 bike = Bike().transform().position();
    ASSERT_TRUE(WalkTo(bike + Vec3(-1.3f, 0, -0.5f))) << "walking to the motorbike";
    ASSERT_TRUE(Wait([] { return Active("Gameplay/Canvas/FootControls/GetOnBike"); }, 2));
    Tap(Key::F);
    ASSERT_TRUE(Wait([] { return Active("Gameplay/Canvas/BikeControls"); }, 4));

    // The phone rings: Enter takes the order; its cut-scene plays.
    ASSERT_TRUE(Wait([] { return Active("Gameplay/Canvas/OrderPanel/Accept"); }, 30)) << "no order came";
    Tap(Key::Enter);
    ASSERT_TRUE(Wait([] { return !Active("Gameplay/Canvas/BikeControls"); }, 2));
    ASSERT_TRUE(Wait([] { return Active("Gameplay/Canvas/BikeControls"); }, 12)) << "the cut-scene did not end";

    // To the pizza place, keeping right as the traffic does (2 m right of the middle): up the
    // first street, right along the second row, left up the next.
    ASSERT_TRUE(RideThrough({{2, 0, 40}, {12, 0, 38}, {36, 0, 38}, {42, 0, 46}, {42, 0, 57}})) << "riding to the pizza place";
    Tap(Key::F);
    ASSERT_TRUE(Wait([] { return Active("Gameplay/Canvas/FootControls"); }, 4));
    ASSERT_TRUE(WalkTo({43, 0, 60}));
    ASSERT_TRUE(Wait([] { return Active("Gameplay/Canvas/PickupButton"); }, 2)) << "no hand-over at the pizza place";
    Tap(Key::E);
    ASSERT_TRUE(Wait([] { return Active("Gameplay/Player/Rider/PizzaBox"); }, 2));

    // Into the bag: from behind the bike, looking at its lid, E.
    const Transform& parked = Bike().transform();
    const Vec3 behind = parked.position() - parked.forward() * 2.0f;
    ASSERT_TRUE(WalkTo({behind.x, 0, behind.z}, 0.4f));
    ASSERT_TRUE(Face(parked.position() - parked.forward() * 0.6f));
    ASSERT_TRUE(Wait([] { return Active("Gameplay/Canvas/FootControls/ActionButton"); }, 2)) << "the lid is not in sight";
    Tap(Key::E);
    ASSERT_TRUE(Wait([] { return !Active("Gameplay/Player/Rider/PizzaBox"); }, 3));

    // Back on: out of its zone and in again with empty hands.
    const Vec3 side = parked.position() - parked.right() * 1.3f;
    ASSERT_TRUE(WalkTo(parked.position() - parked.right() * 5.0f));
    ASSERT_TRUE(WalkTo({side.x, 0, side.z}, 0.4f));
    ASSERT_TRUE(Wait([] { return Active("Gameplay/Canvas/FootControls/GetOnBike"); }, 2));
    Tap(Key::F);
    ASSERT_TRUE(Wait([] { return Active("Gameplay/Canvas/BikeControls"); }, 4));

    // To the customer: on up to the third row, right along it, right down the fourth street.
    ASSERT_TRUE(RideThrough({{42, 0, 76}, {52, 0, 78}, {112, 0, 78}, {118, 0, 70}, {118, 0, 48}})) << "riding to the customer";
    Tap(Key::F);
    ASSERT_TRUE(Wait([] { return Active("Gameplay/Canvas/FootControls"); }, 4));
    const Transform& atCustomer = Bike().transform();
    const Vec3 behindAgain = atCustomer.position() - atCustomer.forward() * 2.0f;
    ASSERT_TRUE(WalkTo({behindAgain.x, 0, behindAgain.z}, 0.4f));
    ASSERT_TRUE(Face(atCustomer.position() - atCustomer.forward() * 0.6f));
    ASSERT_TRUE(Wait([] { return Active("Gameplay/Canvas/FootControls/ActionButton"); }, 2));
    Tap(Key::E);
    ASSERT_TRUE(Wait([] { return Active("Gameplay/Player/Rider/PizzaBox"); }, 3)) << "the food did not come out";
    ASSERT_TRUE(WalkTo({123, 0, 46}));
    ASSERT_TRUE(Wait([] { return Active("Gameplay/Canvas/PickupButton"); }, 2)) << "no hand-over at the customer";
    Tap(Key::E);
    ASSERT_TRUE(Wait([] { return Active("Gameplay/Canvas/CompletePanel"); }, 8)) << "the level did not complete";
    Idle(1);
    tape.endFrame = frame;

    // The same keys, frame by frame, in the window.
    const std::string recorded = dataDir + "/level1.txt";
    ASSERT_TRUE(AtomicFile::Write(recorded, tape.Text()));
    ChildProcess child({ChildProcess::CitybitePath(), "--window", "--replay", recorded, "--data-dir", dataDir + "/window"},
                       dataDir, {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_TRUE(child.started());
    const int code = child.Wait(280);
    if (code == kExitNoDisplay) GTEST_SKIP() << "no GL context can be made here: " << child.Stderr();
    ASSERT_EQ(code, 0) << child.Stderr();
    const std::string log = child.Stderr();
    const size_t ended = log.find("Replay ended at frame " + std::to_string(frame));
    ASSERT_NE(ended, std::string::npos) << log;
    EXPECT_NE(log.find("CompletePanel", ended), std::string::npos) << log.substr(ended, 300);
}
