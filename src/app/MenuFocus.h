// The keyboard's way round a menu screen, where no one is driving: one of the
// buttons a tap could reach has the focus, and its cap says "Enter"; the
// arrow keys move the focus to the nearest button that way, and Enter
// presses it. On a new screen the focus starts on the button the controls'
// table gives Enter, else on the one nearest the middle of the screen.
#pragma once

#include <vector>

#include "app/ControlMap.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/view/HudLayout.h"

class Button;

class MenuFocus {
  public:
    // Takes in what a tap could reach on the screen just laid out.
    void Update(const HudLayout& layout);
    // Screen directions: +x to the right, +y down.
    void Move(Vec2 direction);
    Button* focused() const;
    bool CanReach(const Button* button) const;
    // The first button on the action's list that a tap could reach now.
    Button* Reachable(const ButtonAction& action) const;
    // What the action's key presses: the focus for Enter, else Reachable, once it has
    // stood within reach for a few looks. A screen that comes up as a key goes down (an
    // ad that closed itself under the player's press) is not pressed unseen.
    Button* Pressed(const ButtonAction& action) const;

    static constexpr int kSettleLooks = 15;

  private:
    struct Spot {
        Ref<Button> button;
        HudRect rect;
        int looks = 1;  // how many looks in a row it has been within reach
    };
    const Spot* Find(const Button* button) const;
    Button* Opening(Vec2 middle) const;

    std::vector<Spot> spots_;
    Ref<Button> focused_;
};
