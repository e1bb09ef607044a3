/*
 * Maps keys and controller input to game actions, and on-screen buttons back to the key that
 * presses them. Axes blends keys, sticks and triggers into the driving and walking values. Actions
 * holds the table that ties a key and a pad button to the buttons they stand for, named by the end
 * of their path in the scene. ActionFor searches that table through PathEndsWith, and KeyCapFor
 * turns the match into a short label.
 */
#include "app/ControlMap.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace {
// Sticks rest a little off centre; below this they count as let go.
constexpr float kDeadZone = 0.2f;

// Two keys for one direction count once: holding both W and Up still gives 1.
float Held(const InputFrame& input, Key a, Key b) { return input.Down(a) || input.Down(b) ? 1.0f : 0.0f; }

float Stick(const InputFrame& input, PadAxis axis) {
    const float value = input.Axis(axis);
    if (std::abs(value) < kDeadZone) return 0;
    // Rescales what lies beyond the dead zone to the full range, so movement starts from 0 without
    // a jump. A stick at -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and copysign makes it -0.5.
    return std::copysign((std::abs(value) - kDeadZone) / (1 - kDeadZone), value);
}

// Keys and pad are added together, so a sum can reach 2 before this.
float Clamp1(float value) { return std::clamp(value, -1.0f, 1.0f); }
}  // namespace

namespace ControlMap {

// Order matters in both directions. ActionFor takes the first action that lists a button, so
// "ExitPanel/Box/No", found under both Enter and Backspace, is labelled with Enter. The table is
// built on the first call and never changed, so pointers to its entries stay valid.
const std::vector<ButtonAction>& Actions() {
    // Panels over the game come first in each list: while one shows, its
    // buttons are the ones meant.
    static const std::vector<ButtonAction> actions = {
        {"Get in or out of the vehicle", Key::F, PadButton::Y,
         {"FootControls/GetInVan", "FootControls/GetOnBike", "VanControls/GetOut", "BikeControls/GetOff"}},
        {"Hand over the food, open a door or the bag", Key::E, PadButton::X, {"PickupButton", "ActionButton"}},
        {"Accept the order, or the panel's choice", Key::Enter, PadButton::A,
         {"ConsentForm/Card/Consent", "PrivacyOptions/Card/Allow", "CookieConsent/Card/Yes", "PausePanel/Resume", "RefillPanel/PayCash", "RatingPanel/PayCash", "InsufficientPanel/Close",
          "FailPanel/Restart", "StartMissionPanel/StartNow", "ObjectivePanel/Close", "ObjectivePanelNew/Page2/Start",
          "ObjectivePanelNew/Next", "CompletePanel/Next", "StartCS/Skip", "MidCS/Skip", "PhonePanel/Accept",
          "OrderPanel/Accept",
          // The menus: the way on from each screen.
          "PrivacyPolicy/Box/Accept", "RewardPanel/Box/OK", "DailyRewardPanel/Box/Claim", "ExitPanel/Box/No",
          "ProfilePanel/Box/AvatarPanel/Next", "ProfilePanel/Box/FlagPanel/Next", "ProfilePanel/Box/NameAgePanel/Next",
          "MainMenuPanel/Play", "CarSelectionPanel/Next", "DeliveryBoySelectionPanel/Next", "ModeSelectionPanel/Mode_0",
          "Level_0"}},
        {"Decline the order, close an ad, or the panel's other choice", Key::Backspace, PadButton::B,
         {"HouseAds/FullScreen/Close", "ConsentForm/Card/DoNotConsent", "PrivacyOptions/Card/Refuse", "CookieConsent/Card/No",
          "RefillPanel/WatchAd", "RatingPanel/WatchAd", "StartMissionPanel/Later", "PhonePanel/Decline",
          "OrderPanel/Decline",
          // The menus: the way back from each screen.
          "DailyRewardPanel/Box/Close", "SettingsPanel/Box/Close", "SpinWheelPanel/Box/Close", "ExitPanel/Box/No",
          "LevelSelectionPanel/Back", "ModeSelectionPanel/Back", "GunSelectionPanel/Back",
          "CharacterSelectionPanel/Back", "DeliveryBoySelectionPanel/Back", "CarSelectionPanel/Back"}},
        {"Open or close the phone", Key::Tab, PadButton::Back, {"Hud/Phone"}},
        {"Pause, or resume", Key::Escape, PadButton::Start, {"PausePanel/Resume", "Hud/Pause"}},
        {"Show the objective", Key::O, PadButton::DpadUp, {"Hud/ObjectiveInfo"}},
        {"Horn", Key::H, PadButton::LeftShoulder, {"Hud/Horn"}},
        {"Siren", Key::T, PadButton::DpadDown, {"VanControls/Siren"}},
        {"Seatbelt", Key::B, PadButton::LeftStick, {"VanControls/Seatbelt"}},
        {"Left indicator", Key::Z, PadButton::DpadLeft, {"VanControls/IndicatorLeft"}},
        {"Right indicator", Key::X, PadButton::DpadRight, {"VanControls/IndicatorRight"}},
        {"Indicators off", Key::V, PadButton::Count, {"VanControls/IndicatorLeftOff", "VanControls/IndicatorRightOff"}},
        {"Start the engine", Key::N, PadButton::Count, {"VanControls/EngineStart"}},
        {"Stand the motorbike up again", Key::R, PadButton::RightStick, {"BikeControls/ResetBike"}},
    };
    return actions;
}

ControlAxes Axes(const InputFrame& input, bool onFoot) {
    ControlAxes axes;
    // Opposite keys cancel out, here and in the other axes.
    const float keysAhead = Held(input, Key::W, Key::Up) - Held(input, Key::S, Key::Down);
    // On foot the stick's sign is flipped to make forward positive. In a vehicle the right trigger
    // drives ahead and the left one back, without a dead zone.
    const float pad = onFoot ? -Stick(input, PadAxis::LeftY)
                             : input.Axis(PadAxis::RightTrigger) - input.Axis(PadAxis::LeftTrigger);
    axes.forward = Clamp1(keysAhead + pad);
    axes.turn = Clamp1(Held(input, Key::D, Key::Right) - Held(input, Key::A, Key::Left) +
                       Stick(input, PadAxis::LeftX));
    axes.lift = Clamp1((input.Down(Key::E) ? 1.0f : 0.0f) - (input.Down(Key::Q) ? 1.0f : 0.0f) -
                       Stick(input, PadAxis::RightY));
    axes.brake = input.Down(Key::Space) || input.Down(PadButton::RightShoulder) ? 1.0f : 0.0f;
    return axes;
}

std::string KeyCap(Key key) {
    switch (key) {
        case Key::Escape:
            return "Esc";
        case Key::Backspace:
            return "Bksp";
        default:
            return std::string(InputFrame::Name(key));
    }
}

// Compares whole names from the object upwards, last part first. "Hud/Horn" needs an object named
// Horn whose parent is Hud; an "AirHorn" does not match. What lies above the first part is not
// checked, and an empty tail matches any object.
bool PathEndsWith(const GameObject& object, std::string_view tail) {
    const GameObject* at = &object;
    while (!tail.empty()) {
        // The tail has more parts than the object has ancestors.
        if (!at) return false;
        const size_t slash = tail.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? tail : tail.substr(slash + 1);
        if (at->name != last) return false;
        tail = slash == std::string_view::npos ? std::string_view() : tail.substr(0, slash);
        at = at->parent();
    }
    return true;
}

// Null when the button is in no action's list.
const ButtonAction* ActionFor(const GameObject& button) {
    for (const ButtonAction& action : Actions())
        for (std::string_view tail : action.buttons)
            if (PathEndsWith(button, tail)) return &action;
    return nullptr;
}

std::string KeyCapFor(const GameObject& button) {
    if (const ButtonAction* action = ActionFor(button)) return KeyCap(action->key);
    // The pedal is in no action, since W works through Axes; it gets its label here. Other
    // unlisted buttons get an empty one.
    if (PathEndsWith(button, "VanControls/RacePedalDown")) return KeyCap(Key::W);
    return "";
}

}  // namespace ControlMap
