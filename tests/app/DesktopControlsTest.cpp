#include <gtest/gtest.h>

#include <functional>

#include "GameTest.h"
#include "app/DesktopControls.h"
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
        ControlKeys keys;
        std::function<void(DesktopControlsTest&)> check;
    };
    const std::vector<Case> cases = {
        {"walk forward, turning left",
         &DesktopControlsTest::OnFoot,
         {.forward = true, .left = true},
         [](auto& t) { EXPECT_EQ(t.rider->moveInput, Vec2(-1, 1)); }},
        {"walk back",
         &DesktopControlsTest::OnFoot,
         {.back = true},
         [](auto& t) { EXPECT_EQ(t.rider->moveInput, Vec2(0, -1)); }},
        {"drive, steering right",
         &DesktopControlsTest::InVan,
         {.forward = true, .right = true},
         [](auto& t) {
             EXPECT_EQ(t.van->throttle(), 1);
             EXPECT_EQ(t.van->steer(), 1);
             EXPECT_EQ(t.van->brake(), 0);
         }},
        {"reverse and brake",
         &DesktopControlsTest::InVan,
         {.back = true, .brake = true},
         [](auto& t) {
             EXPECT_EQ(t.van->throttle(), -1);
             EXPECT_EQ(t.van->brake(), 1);
         }},
        {"ride, leaning left",
         &DesktopControlsTest::OnBike,
         {.forward = true, .left = true},
         [](auto& t) {
             EXPECT_EQ(t.bike->throttle(), 1);
             EXPECT_EQ(t.bike->steer(), -1);
         }},
        {"opposite keys cancel",
         &DesktopControlsTest::OnBike,
         {.forward = true, .back = true, .brake = true},
         [](auto& t) {
             EXPECT_EQ(t.bike->throttle(), 0);
             EXPECT_EQ(t.bike->brake(), 1);
         }},
        {"fly up, ahead, yawing right",
         &DesktopControlsTest::Flying,
         {.forward = true, .right = true, .up = true},
         [](auto& t) {
             EXPECT_EQ(t.flight->liftInput, 1);
             EXPECT_EQ(t.flight->forwardInput, 1);
             EXPECT_EQ(t.flight->yawInput, 1);
             EXPECT_EQ(t.heliBike->throttle(), 0) << "the helicopter flies by its own controls";
         }},
        {"descend",
         &DesktopControlsTest::Flying,
         {.down = true},
         [](auto& t) { EXPECT_EQ(t.flight->liftInput, -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopControls fresh;
        fresh.Apply(c.keys, (this->*c.form)());
        c.check(*this);
    }
}

TEST_F(DesktopControlsTest, TheFormLeftBehindLetsGoOfEverything) {
    controls.Apply({.forward = true}, OnFoot());
    ASSERT_EQ(rider->moveInput, Vec2(0, 1));
    // Still holding W as the van takes over: the rider stops, the van drives.
    controls.Apply({.forward = true}, InVan());
    EXPECT_EQ(rider->moveInput, Vec2(0, 0));
    EXPECT_EQ(van->throttle(), 1);

    controls.Apply({.forward = true, .right = true}, Flying());
    EXPECT_EQ(van->throttle(), 0);
    EXPECT_EQ(van->steer(), 0);
    EXPECT_EQ(flight->forwardInput, 1);

    // A switch with nothing to control (the form's object is off) releases too.
    flight->gameObject().SetActive(false);
    controls.Apply({.forward = true}, Flying());
    EXPECT_EQ(flight->forwardInput, 0);
    controls.Apply({.forward = true}, {PlayerType::Car, nullptr});
    EXPECT_EQ(van->throttle(), 0);
}

TEST_F(DesktopControlsTest, UntouchedKeysLeaveTheOnScreenControlsAlone) {
    van->SetThrottle(0.6f);  // the HUD's race pedal
    controls.Apply({}, InVan());
    EXPECT_FLOAT_EQ(van->throttle(), 0.6f);

    controls.Apply({.forward = true}, InVan());
    van->SetThrottle(0.3f);
    controls.Apply({.forward = true}, InVan());
    EXPECT_FLOAT_EQ(van->throttle(), 0.3f) << "an unchanged key is not written again";
    controls.Apply({}, InVan());
    EXPECT_EQ(van->throttle(), 0) << "letting go of a key releases what it held";
}

TEST_F(DesktopControlsTest, EscapePressesPauseOrWhilePausedResume) {
    int paused = 0, resumed = 0;
    GameObject& hud = Make("Hud");
    GameObject& pauseObject = Make("Pausebtn", &hud);
    pauseObject.AddComponent<Button>().onClick.AddListener([&] {
        ++paused;
        Engine::Get().SetTimeScale(0);
    });
    GameObject& panel = Make("PausePanel");
    auto& resume = Make("Resume", &panel).AddComponent<Button>();
    resume.onClick.AddListener([&] {
        ++resumed;
        Engine::Get().SetTimeScale(1);
    });
    panel.SetActive(false);

    EXPECT_TRUE(DesktopControls::PressPause());
    EXPECT_EQ(paused, 1);
    EXPECT_FALSE(DesktopControls::PressPause()) << "paused, and no resume button is up yet";
    panel.SetActive(true);
    EXPECT_TRUE(DesktopControls::PressPause());
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(paused, 1);

    // During a cut-scene the pause button is hidden or greyed: Escape does nothing.
    pauseObject.GetComponent<Button>()->interactable = false;
    EXPECT_FALSE(DesktopControls::PressPause());
    hud.SetActive(false);
    pauseObject.GetComponent<Button>()->interactable = true;
    EXPECT_FALSE(DesktopControls::PressPause());
    EXPECT_EQ(paused, 1);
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
