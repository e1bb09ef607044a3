// The tracking-permission gate: once the player has answered the tracking
// prompt it moves on to the splash scene. It reads and logs the answer every
// frame, so it belongs only on a platform that asks; no scene of this
// desktop build places it (the prompt never comes, and the log would fill).
#pragma once

#include "platform/Component.h"

class ATTAcess : public Component {
  public:
    void Update() override;

  private:
    bool sceneLoaded = false;
};
