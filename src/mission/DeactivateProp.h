// Switches its object off a while after it starts: a knocked-over street prop
// lies there for `time` seconds, then goes.
#pragma once

#include "platform/Component.h"

class DeactivateProp : public Component {
  public:
    float time = 3.0f;

    void Start() override;
};
