// The first scene's forwarder: it moves straight on to the splash scene.
#pragma once

#include "platform/Component.h"

class SceneLoad : public Component {
  public:
    static constexpr int kSplashBuildIndex = 1;

    void Start() override;
};
