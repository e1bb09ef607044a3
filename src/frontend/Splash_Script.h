// The timed scene loader behind every change of scene: it waits, loads the
// next scene in the background with a progress bar, and lets it in once the
// bar is full. It runs when its object starts, so a loading panel that carries
// one loads as soon as it is shown.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class Image;

class Splash_Script : public Component {
  public:
    Ref<Image> loadingBar;
    std::string sceneName;
    float initialDelay = 2;
    bool loadBanner = false;

    void Start() override;

  private:
    Routine LoadScene();
};
