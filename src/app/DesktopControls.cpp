#include "app/DesktopControls.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"
#include "player/HelicopterFlight.h"
#include "player/PlayerActivate_KVR.h"
#include "player/TpsController_Custom.h"

namespace {
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

Button* FirstPressable(std::string_view prefix) {
    for (const auto& object : Engine::Get().objects()) {
        if (!object || !StartsWithNoCase(object->name, prefix)) continue;
        if (Button* button = object->GetComponent<Button>();
            button && button->enabled() && button->CanPress())
            return button;
    }
    return nullptr;
}

float Axis(bool positive, bool negative) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }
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

void DesktopControls::Drive(Component& controller, const Axes& axes) {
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

void DesktopControls::Apply(const ControlKeys& keys, const LiveForm& form) {
    Component* controller = Controller(form);
    if (driven_.get() != controller) {
        if (Component* left = driven_.get(); left && applied_ != Axes{}) Drive(*left, Axes{});
        driven_ = controller;
        applied_ = Axes{};
    }
    if (!controller) return;
    const Axes axes{Axis(keys.forward, keys.back), Axis(keys.right, keys.left), Axis(keys.up, keys.down),
                    keys.brake ? 1.0f : 0.0f};
    if (axes == applied_) return;
    Drive(*controller, axes);
    applied_ = axes;
}

bool DesktopControls::PressPause() {
    Button* button = Engine::Get().timeScale() == 0 ? FirstPressable("Resume") : FirstPressable("Pause");
    return button && button->Press();
}
