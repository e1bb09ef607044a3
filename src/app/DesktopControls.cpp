#include "app/DesktopControls.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/KeyCaps.h"
#include "app/MenuFocus.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"
#include "platform/view/HudLayout.h"
#include "player/HelicopterFlight.h"
#include "player/PlayerActivate_KVR.h"
#include "player/TpsController_Custom.h"

namespace {
// How fast the wheel turns under a key, in full locks per second, and comes back to the middle.
constexpr float kSteerRate = 5;
constexpr float kSteerReturnRate = 8;
// Faster than this, a key held all the way holds the wheel less far, down to kLeastLock of
// it: the vehicle then comes round at about the same rate whatever its speed, where the
// whole lock would flick it across the road in a blink.
constexpr float kFullLockKmh = 15;
constexpr float kLeastLock = 0.3f;

float LockAt(float kmh) { return std::clamp(kFullLockKmh / std::max(kmh, 1.0f), kLeastLock, 1.0f); }

// The speed of a vehicle on wheels; nothing for the rider or the helicopter.
std::optional<float> RoadSpeed(const Component& controller) {
    if (auto* car = dynamic_cast<const CarController*>(&controller)) return car->speed();
    if (auto* bike = dynamic_cast<const BikeController*>(&controller)) return bike->speed();
    return std::nullopt;
}

Button* FirstPressable(std::string_view tail) {
    for (const auto& object : Engine::Get().objects()) {
        if (!object || object->destroyRequested()) continue;
        Button* button = object->GetComponent<Button>();
        if (button && button->CanPress() && ControlMap::PathEndsWith(*object, tail)) return button;
    }
    return nullptr;
}

bool WentDown(const InputFrame& now, const InputFrame& before, const ButtonAction& action) {
    if (now.Down(action.key) && !before.Down(action.key)) return true;
    return action.pad != PadButton::Count && now.Down(action.pad) && !before.Down(action.pad);
}
}  // namespace

DesktopControls::LiveForm DesktopControls::FindLiveForm() {
    PlayerActivate_KVR* player = PlayerActivate_KVR::instance.get();
    if (!player) return {};
    switch (player->_playerType) {
        case PlayerType::Tps:
            return {PlayerType::Tps, player->tpsPlayer.get()};
        case PlayerType::Car:
            return {PlayerType::Car, player->currentPlayer.get()};
        case PlayerType::Bike:
            return {PlayerType::Bike, player->CurrentbikePlayer.get()};
    }
    return {};
}

const GameObject* DesktopControls::ViewSubject(const LiveForm& form) {
    const PlayerActivate_KVR* player = PlayerActivate_KVR::instance.get();
    if (player && player->CS_Cam && player->CS_Cam->activeInHierarchy()) return nullptr;
    if (!player || (form.object && form.object->activeInHierarchy())) return form.object;
    // Getting on, the rider is put away before the vehicle is the player's form.
    for (const Ref<GameObject>& boarded : {player->CurrentbikePlayer, player->currentPlayer})
        if (boarded && boarded->activeInHierarchy()) return boarded.get();
    return form.object;
}

Component* DesktopControls::Controller(const LiveForm& form) {
    if (!form.object || !form.object->activeInHierarchy()) return nullptr;
    switch (form.type) {
        case PlayerType::Tps:
            return form.object->GetComponent<TpsController_Custom>();
        case PlayerType::Car:
            return form.object->GetComponent<CarController>();
        case PlayerType::Bike:
            // The helicopter rides in a motorbike slot, but flies by its own controls.
            if (auto* flight = form.object->GetComponent<HelicopterFlight>()) return flight;
            return form.object->GetComponent<BikeController>();
    }
    return nullptr;
}

void DesktopControls::Drive(Component& controller, const ControlAxes& axes) {
    if (auto* walker = dynamic_cast<TpsController_Custom*>(&controller)) {
        walker->moveInput = {axes.turn, axes.forward};
    } else if (auto* car = dynamic_cast<CarController*>(&controller)) {
        car->SetThrottle(axes.forward);
        car->SetSteer(axes.turn);
        car->SetBrake(axes.brake);
    } else if (auto* flight = dynamic_cast<HelicopterFlight*>(&controller)) {
        flight->forwardInput = axes.forward;
        flight->yawInput = axes.turn;
        flight->liftInput = axes.lift;
    } else if (auto* bike = dynamic_cast<BikeController*>(&controller)) {
        bike->SetThrottle(axes.forward);
        bike->SetSteer(axes.turn);
        bike->SetBrake(axes.brake);
    }
}

void DesktopControls::Apply(const ControlAxes& axes, const LiveForm& form) {
    Component* controller = Controller(form);
    if (driven_.get() != controller) {
        if (Component* left = driven_.get(); left && applied_ != ControlAxes{}) Drive(*left, ControlAxes{});
        driven_ = controller;
        applied_ = ControlAxes{};
    }
    if (!controller) return;
    if (axes == ControlAxes{} && applied_ == ControlAxes{}) return;
    ControlAxes wanted = axes;
    ControlAxes driven = axes;
    // A key turns the wheel all the way at once; a hand on a wheel takes a moment, and that
    // moment is what keeps a vehicle steady at speed. The wheel comes back quicker than it goes.
    if (const std::optional<float> kmh = RoadSpeed(*controller)) {
        const float rate = std::abs(axes.turn) > std::abs(applied_.turn) ? kSteerRate : kSteerReturnRate;
        const float step = rate * Time::unscaledDeltaTime();
        wanted.turn = applied_.turn + std::clamp(axes.turn - applied_.turn, -step, step);
        driven.turn = wanted.turn * LockAt(*kmh);
    }
    Drive(*controller, driven);
    applied_ = wanted;
}

Button* DesktopControls::Target(const ButtonAction& action) {
    for (std::string_view tail : action.buttons)
        if (Button* button = FirstPressable(tail)) return button;
    return nullptr;
}

void DesktopControls::PressActions(const InputFrame& now, const InputFrame& before, const LiveForm& form,
                                   const MenuFocus* menu, std::optional<Vec2> window) {
    std::optional<std::vector<const HudElement*>> reachable;
    std::optional<HudLayout> layout;
    for (const ButtonAction& action : ControlMap::Actions()) {
        if (!WentDown(now, before, action)) continue;
        Button* button = nullptr;
        if (menu) {
            button = menu->Pressed(action);
        } else if (window) {
            // Laid out now, not at the last picture: a button that has just come up takes its key.
            if (!layout) {
                layout = HudLayout::Collect(*window);
                reachable = layout->ReachableButtons();
            }
            button = KeyCaps::Target(*reachable, action);
        } else {
            button = Target(action);
        }
        if (button) button->Press();
    }
    // The van's pedal lowers the drag while the throttle is held, as a thumb on the pedal would.
    const bool throttle = form.type == PlayerType::Car && ControlMap::Axes(now, false).forward > 0;
    if (throttle != pedalDown_) {
        if (Button* pedal = FirstPressable(throttle ? "VanControls/RacePedalDown" : "VanControls/RacePedalUp"))
            pedal->Press();
        pedalDown_ = throttle;
    }
}
