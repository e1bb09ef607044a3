// A place the view can be taken from. Of the active, enabled virtual cameras
// the one with the highest priority is live; on a tie the one activated last.
#pragma once

#include "platform/Component.h"

class VirtualCamera : public Component {
  public:
    int priority = 10;

    bool isLive() const;
    uint64_t activationOrder() const { return activationOrder_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    uint64_t activationOrder_ = 0;
};
