#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

#include "GameTest.h"
#include "app/DesktopControls.h"
#include "platform/InputFrame.h"
#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"
#include "player/HelicopterFlight.h"
#include "player/PlayerActivate_KVR.h"
#include "player/TpsController_Custom.h"

// The player's three forms side by side, and a helicopter in the motorbike slot.
class DesktopControlsTest : public GameTest {
  public:  // the table's checks read the forms from outside the test body
    void SetUp() override {
        GameTest::SetUp();
        rider = &Make("Rider").AddComponent<TpsController_Custom>();
        van = &Vehicle("Van").AddComponent<CarController>();
        bike = &Vehicle("Bike").AddComponent<BikeController>();
        GameObject& heli = Vehicle("Helicopter");
        heliBike = &heli.AddComponent<BikeController>();
        flight = &heli.AddComponent<HelicopterFlight>();
    }
    GameObject& Vehicle(const std::string& name) {
        GameObject& object = Make(name);
        object.AddComponent<Rigidbody>().isKinematic = true;
        return object;
    }
    DesktopControls::LiveForm OnFoot() const { return {PlayerType::Tps, &rider->gameObject()}; }
    DesktopControls::LiveForm InVan() const { return {PlayerType::Car, &van->gameObject()}; }
    DesktopControls::LiveForm OnBike() const { return {PlayerType::Bike, &bike->gameObject()}; }
    DesktopControls::LiveForm Flying() const { return {PlayerType::Bike, &flight->gameObject()}; }

    TpsController_Custom* rider = nullptr;
    CarController* van = nullptr;
    BikeController* bike = nullptr;
    BikeController* heliBike = nullptr;
    HelicopterFlight* flight = nullptr;
    DesktopControls controls;
};

TEST_F(DesktopControlsTest, HeldKeysReachTheControlsOfTheLiveForm) {
    struct Case {
        const char* what;
        DesktopControls::LiveForm (DesktopControlsTest::*form)() const;
        ControlAxes axes;
        std::function<void(DesktopControlsTest&)> check;
    };
    const std::vector<Case> cases = {
        {"walk forward, turning left",
         &DesktopControlsTest::OnFoot,
         {.forward = 1, .turn = -1},
         [](auto& t) { EXPECT_EQ(t.rider->moveInput, Vec2(-1, 1)); }},
        {"walk back",
         &DesktopControlsTest::OnFoot,
         {.forward = -1},
         [](auto& t) { EXPECT_EQ(t.rider->moveInput, Vec2(0, -1)); }},
        {"drive, steering right",
         &DesktopControlsTest::InVan,
         {.forward = 1, .turn = 1},
         [](auto& t) {
             EXPECT_EQ(t.van->throttle(), 1);
             EXPECT_EQ(t.van->steer(), 1);
             EXPECT_EQ(t.van->brake(), 0);
         }},
        {"reverse and brake",
         &DesktopControlsTest::InVan,
         {.forward = -1, .brake = 1},
         [](auto& t) {
             EXPECT_EQ(t.van->throttle(), -1);
             EXPECT_EQ(t.van->brake(), 1);
         }},
        {"ride, leaning left",
         &DesktopControlsTest::OnBike,
         {.forward = 0.5f, .turn = -1},
         [](auto& t) {
             EXPECT_EQ(t.bike->throttle(), 0.5f);
             EXPECT_EQ(t.bike->steer(), -1);
         }},
        {"brake alone",
         &DesktopControlsTest::OnBike,
         {.brake = 1},
         [](auto& t) {
             EXPECT_EQ(t.bike->throttle(), 0);
             EXPECT_EQ(t.bike->brake(), 1);
         }},
        {"fly up, ahead, yawing right",
         &DesktopControlsTest::Flying,
         {.forward = 1, .turn = 1, .lift = 1},
         [](auto& t) {
             EXPECT_EQ(t.flight->liftInput, 1);
             EXPECT_EQ(t.flight->forwardInput, 1);
             EXPECT_EQ(t.flight->yawInput, 1);
             EXPECT_EQ(t.heliBike->throttle(), 0) << "the helicopter flies by its own controls";
         }},
        {"descend",
         &DesktopControlsTest::Flying,
         {.lift = -1},
         [](auto& t) { EXPECT_EQ(t.flight->liftInput, -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopControls fresh;
        // Held for a quarter of a second: the wheel under a key has come all the way round.
        for (int frame = 0; frame < 15; ++frame) {
            fresh.Apply(c.axes, (this->*c.form)());
            Step();
        }
        c.check(*this);
    }
}

// A key turns a vehicle's wheel over a moment, not at once, and it comes back
// to the middle quicker than it went; the rider on foot turns at once.
TEST_F(DesktopControlsTest, AKeyTurnsTheWheelOverAMomentAndLettingGoBringsItBack) {
    std::vector<float> turning;
    for (int frame = 0; frame < 20; ++frame) {
        controls.Apply({.turn = 1}, InVan());
        Step();
        turning.push_back(van->steer());
    }
    // Each frame turns it by the time the frame before took (the first had none).
    EXPECT_GT(turning[1], 0.0f);
    EXPECT_LT(turning[1], 0.2f) << "not full lock after one frame";
    EXPECT_TRUE(std::is_sorted(turning.begin(), turning.end()));
    EXPECT_FLOAT_EQ(turning.back(), 1.0f);
    int framesBack = 0;
    while (van->steer() > 0 && framesBack < 60) {
        controls.Apply({}, InVan());
        Step();
        ++framesBack;
    }
    EXPECT_EQ(van->steer(), 0.0f);
    EXPECT_LT(framesBack, 12) << "let go, the wheel is back in the middle within a fifth of a second";

    controls.Apply({.turn = -1}, OnFoot());
    EXPECT_EQ(rider->moveInput, Vec2(-1, 0)) << "on foot there is no wheel to turn";
}

// Held all the way at speed, a key holds the wheel only part way, less the
// faster the vehicle goes, so the turn it makes stays about as quick as at a
// crawl; at a crawl it holds the whole lock.
TEST_F(DesktopControlsTest, AFullKeyHoldsLessOfTheLockTheFasterTheVehicleGoes) {
    struct Case {
        const char* what;
        DesktopControls::LiveForm (DesktopControlsTest::*form)() const;
        float kmh;
        float lowest, highest;  // of the wheel, once the key has come all the way round
    };
    const std::vector<Case> cases = {
        {"van at a standstill", &DesktopControlsTest::InVan, 0, 1, 1},
        {"van at town speed", &DesktopControlsTest::InVan, 30, 0.45f, 0.55f},
        {"van flat out", &DesktopControlsTest::InVan, 110, 0.3f, 0.3f},
        {"motorbike crawling", &DesktopControlsTest::OnBike, 10, 1, 1},
        {"motorbike at speed", &DesktopControlsTest::OnBike, 60, 0.3f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DesktopControls::LiveForm form = (this->*c.form)();
        Rigidbody* body = form.object->GetComponent<Rigidbody>();
        DesktopControls fresh;
        for (int frame = 0; frame < 30; ++frame) {
            body->SetVelocity(Vec3(0, 0, c.kmh / 3.6f));
            fresh.Apply({.turn = 1}, form);
            Step();
        }
        const float steer = c.form == &DesktopControlsTest::InVan ? van->steer() : bike->steer();
        EXPECT_GE(steer, c.lowest - 1e-3f);
        EXPECT_LE(steer, c.highest + 1e-3f);
    }
}

TEST_F(DesktopControlsTest, TheFormLeftBehindLetsGoOfEverything) {
    controls.Apply({.forward = 1}, OnFoot());
    ASSERT_EQ(rider->moveInput, Vec2(0, 1));
    // Still holding W as the van takes over: the rider stops, the van drives.
    controls.Apply({.forward = 1}, InVan());
    EXPECT_EQ(rider->moveInput, Vec2(0, 0));
    EXPECT_EQ(van->throttle(), 1);

    controls.Apply({.forward = 1, .turn = 1}, Flying());
    EXPECT_EQ(van->throttle(), 0);
    EXPECT_EQ(van->steer(), 0);
    EXPECT_EQ(flight->forwardInput, 1);

    // A switch with nothing to control (the form's object is off) releases too.
    flight->gameObject().SetActive(false);
    controls.Apply({.forward = 1}, Flying());
    EXPECT_EQ(flight->forwardInput, 0);
    controls.Apply({.forward = 1}, {PlayerType::Car, nullptr});
    EXPECT_EQ(van->throttle(), 0);
}

TEST_F(DesktopControlsTest, AHeldKeyOutlastsWhatTheGameDoesToTheVehicleAndUntouchedKeysLeaveItAlone) {
    van->SetThrottle(0.6f);  // the autopilot, or another driver
    controls.Apply({}, InVan());
    EXPECT_FLOAT_EQ(van->throttle(), 0.6f);

    controls.Apply({.forward = 1}, InVan());
    // A cut-scene's stop or a reset lets go of the vehicle's controls while W is still held.
    van->SetThrottle(0);
    controls.Apply({.forward = 1}, InVan());
    EXPECT_EQ(van->throttle(), 1) << "a held key is written every frame";
    controls.Apply({}, InVan());
    EXPECT_EQ(van->throttle(), 0) << "letting go of a key releases what it held";
    van->SetThrottle(0.6f);
    controls.Apply({}, InVan());
    EXPECT_FLOAT_EQ(van->throttle(), 0.6f) << "and then leaves it alone";
}

TEST_F(DesktopControlsTest, AKeyGoingDownPressesTheFirstButtonOfItsListThatCanBePressed) {
    int paused = 0, resumed = 0, accepted = 0;
    GameObject& canvas = Make("Canvas");
    GameObject& hud = Make("Hud", &canvas);
    Button& pause = Make("Pause", &hud).AddComponent<Button>();
    pause.onClick.AddListener([&] { ++paused; });
    GameObject& panel = Make("PausePanel", &canvas);
    Make("Resume", &panel).AddComponent<Button>().onClick.AddListener([&] { ++resumed; });
    panel.SetActive(false);
    GameObject& orders = Make("OrderPanel", &canvas);
    Make("Accept", &orders).AddComponent<Button>().onClick.AddListener([&] { ++accepted; });
    // A button of the same name elsewhere is not the one the table means.
    Make("Accept", &hud).AddComponent<Button>().onClick.AddListener([&] { accepted += 100; });

    auto tap = [&](Key key) {
        InputFrame down;
        down.Set(key, true);
        controls.PressActions(down, {}, OnFoot());
        controls.PressActions(down, down, OnFoot());  // held: no second press
        controls.PressActions({}, down, OnFoot());
    };
    tap(Key::Escape);
    EXPECT_EQ(paused, 1);
    panel.SetActive(true);
    tap(Key::Escape);
    EXPECT_EQ(resumed, 1) << "while the pause panel shows, Escape resumes";
    EXPECT_EQ(paused, 1);
    tap(Key::Enter);
    EXPECT_EQ(resumed, 2) << "the panel over the game comes before the order";
    panel.SetActive(false);
    tap(Key::Enter);
    EXPECT_EQ(accepted, 1);

    // A greyed or hidden button takes no key.
    pause.interactable = false;
    tap(Key::Escape);
    hud.SetActive(false);
    pause.interactable = true;
    tap(Key::Escape);
    EXPECT_EQ(paused, 1);

    // The game controller's Start does what Escape does.
    hud.SetActive(true);
    InputFrame start;
    start.Set(PadButton::Start, true);
    controls.PressActions(start, {}, OnFoot());
    EXPECT_EQ(paused, 2);
}

TEST_F(DesktopControlsTest, TheVansPedalGoesDownWithTheThrottleAndUpWhenItIsLetGo) {
    GameObject& controlsPanel = Make("VanControls", &Make("Canvas"));
    int down = 0, up = 0;
    Make("RacePedalDown", &controlsPanel).AddComponent<Button>().onClick.AddListener([&] { ++down; });
    Make("RacePedalUp", &controlsPanel).AddComponent<Button>().onClick.AddListener([&] { ++up; });
    InputFrame w, pad;
    w.Set(Key::W, true);
    pad.Set(PadAxis::RightTrigger, 0.7f);
    controls.PressActions(w, {}, InVan());
    controls.PressActions(w, w, InVan());
    EXPECT_EQ(down, 1);
    controls.PressActions({}, w, InVan());
    EXPECT_EQ(up, 1);
    controls.PressActions(pad, {}, InVan());
    EXPECT_EQ(down, 2) << "the trigger works the pedal too";
    controls.PressActions(pad, pad, OnBike());
    EXPECT_EQ(up, 2) << "off the van, the pedal is let go";
}

TEST_F(DesktopControlsTest, TheLiveFormIsTheOneThePlayerSwitchSaysItIsIn) {
    EXPECT_EQ(DesktopControls::FindLiveForm().object, nullptr) << "no player in the scene: nothing to drive";
    auto& player = Make("PlayerActivate").AddComponent<PlayerActivate_KVR>();
    player.tpsPlayer = &rider->gameObject();
    player.currentPlayer = &van->gameObject();
    player.CurrentbikePlayer = &flight->gameObject();
    ASSERT_EQ(PlayerActivate_KVR::instance.get(), &player);

    struct Case {
        PlayerType type;
        GameObject* expected;
    };
    for (const Case& c :
         {Case{PlayerType::Tps, &rider->gameObject()}, Case{PlayerType::Car, &van->gameObject()},
          Case{PlayerType::Bike, &flight->gameObject()}}) {
        player._playerType = c.type;
        const DesktopControls::LiveForm form = DesktopControls::FindLiveForm();
        EXPECT_EQ(form.type, c.type);
        EXPECT_EQ(form.object, c.expected) << static_cast<int>(c.type);
    }

    // The van was given to the switch but is gone: keys held for it reach nothing.
    player._playerType = PlayerType::Car;
    GameObject::Destroy(&van->gameObject());
    Step();
    EXPECT_EQ(DesktopControls::FindLiveForm().object, nullptr);
    controls.Apply({.forward = true}, DesktopControls::FindLiveForm());
    EXPECT_EQ(rider->moveInput, Vec2(0, 0));
}
