// Plays the game the way a child with the phone would: taps any button that
// can be tapped on whatever screen is up, holds random directions on the live
// form for a while, sends the app to the background and back, and switches
// the network off and on. It knows no screen by name, so every menu, panel
// and level that is built is reached the same way.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "app/DesktopControls.h"

class Monkey {
  public:
    explicit Monkey(uint32_t seed) : random_(seed) {}

    // One frame's mischief, done before the engine steps the frame.
    void Act();

    struct Tally {
        int presses = 0, moves = 0, backgrounds = 0, networkChanges = 0;
        std::set<std::string> buttonsPressed;  // object names
    };
    const Tally& tally() const { return tally_; }

  private:
    bool Chance(int oneIn) { return random_() % static_cast<uint32_t>(oneIn) == 0; }
    int Between(int low, int high) {
        return low + static_cast<int>(random_() % static_cast<uint32_t>(high - low + 1));
    }
    void PressSomething();
    void PickNewMove();

    std::mt19937 random_;
    DesktopControls controls_;
    ControlAxes axes_;
    int moveFramesLeft_ = 0;
    int backgroundFramesLeft_ = 0;
    bool networkOn_ = true;
    Tally tally_;
};
