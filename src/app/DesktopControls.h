// The keyboard at the desk, mapped onto the player's controls: W/S (or the up
// and down arrows) walk or drive forward and back, A/D (left and right) turn
// or steer, Space brakes, E/Q lift and lower the helicopter, and Escape
// presses the HUD's pause button, or resume while paused.
// Keys are handed to the live form only when they change, so the on-screen
// pedals and buttons keep working while no key is touched; the form left
// behind by a switch lets go of everything it was given.
#pragma once

#include "platform/Object.h"
#include "player/PlayerType.h"

class Component;
class GameObject;

struct ControlKeys {
    bool forward = false, back = false, left = false, right = false;
    bool brake = false, up = false, down = false;
};

class DesktopControls {
  public:
    struct LiveForm {
        PlayerType type = PlayerType::Tps;
        GameObject* object = nullptr;  // the rider, the van or the motorbike (or helicopter)
    };
    // The form PlayerActivate_KVR::instance says the player is in, if any.
    static LiveForm FindLiveForm();

    void Apply(const ControlKeys& keys, const LiveForm& form);
    // The first active pause button of the HUD, or its resume button while
    // the game is paused; false when neither can be pressed.
    static bool PressPause();

  private:
    struct Axes {
        float forward = 0, turn = 0, lift = 0, brake = 0;
        bool operator==(const Axes&) const = default;
    };
    static Component* Controller(const LiveForm& form);
    static void Drive(Component& controller, const Axes& axes);

    Ref<Component> driven_;
    Axes applied_;
};
