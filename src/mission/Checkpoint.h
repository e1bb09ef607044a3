// A trigger zone that reports whatever enters it.
#pragma once

#include <functional>

#include "platform/Component.h"

class Checkpoint : public Component {
  public:
    std::function<void()> CheckpointActivated;

    void OnTriggerEnter(Collider& other) override;
};
