// The keyboard and game controllers at the desk, mapped onto the player's
// controls through ControlMap: the held axes go to the live form (the rider,
// the van, the motorbike or the helicopter), and a key or pad button going
// down presses the HUD button it is mapped to, as a tap would.
// While an axis is held it is written every frame, so nothing the game does
// to the vehicle in between (a reset, a cut-scene's hard brake) can swallow
// it; once let go it is written as zero once and then left alone, so the
// autopilot or the HUD can drive. The form left behind by a switch lets go
// of everything it was given.
#pragma once

#include <optional>

#include "app/ControlMap.h"
#include "platform/Math.h"
#include "platform/InputFrame.h"
#include "platform/Object.h"
#include "player/PlayerType.h"

class Button;
class Component;
class GameObject;
class MenuFocus;

class DesktopControls {
  public:
    struct LiveForm {
        PlayerType type = PlayerType::Tps;
        GameObject* object = nullptr;  // the rider, the van or the motorbike (or helicopter)
    };
    // The form PlayerActivate_KVR::instance says the player is in, if any.
    static LiveForm FindLiveForm();
    // What the world view centres on: the form the player moves; while the
    // rider climbs on or in, the vehicle being boarded; nothing while the
    // cut-scene camera is up, whose own shot the view then shows.
    static const GameObject* ViewSubject(const LiveForm& form);

    void Apply(const ControlAxes& axes, const LiveForm& form);
    // Presses the HUD buttons of the keys and pad buttons that went down
    // since `before`, and works the van's race pedal with the throttle.
    // In a menu (`menu` given) a key presses only what a tap could reach,
    // and Enter the focused button; in play, with the window's size given,
    // only what a tap could reach on the HUD laid out at that size.
    void PressActions(const InputFrame& now, const InputFrame& before, const LiveForm& form,
                      const MenuFocus* menu = nullptr, std::optional<Vec2> window = std::nullopt);
    // The first button on the action's list that can be pressed, if any.
    static Button* Target(const ButtonAction& action);

  private:
    static Component* Controller(const LiveForm& form);
    static void Drive(Component& controller, const ControlAxes& axes);

    Ref<Component> driven_;
    ControlAxes applied_;
    bool pedalDown_ = false;
};
