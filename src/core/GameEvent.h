// Lives on the one object kept for the whole run and saves the game when the
// app leaves the screen or quits: a phone may kill a backgrounded app without
// warning, so those are the last safe moments.
#pragma once

#include "platform/Component.h"

class GameEvent : public Component {
  public:
    // The "GameEvent" object template: an object carrying this component.
    static void RegisterTemplate();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};
