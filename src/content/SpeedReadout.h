// The speed readout beside the driving overlay's gauge: the speed the gauge
// is fed, in whole km/h, as the player reads it at a glance.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class SpeedBasedFill;
class Text;

class SpeedReadout : public Component {
  public:
    Ref<SpeedBasedFill> gauge;
    Ref<Text> text;

    void Update() override;

  private:
    int shown_ = -1;
};
