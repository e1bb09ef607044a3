// Each time its object is enabled: after `delay` seconds, runs its calls and
// switches its own object off.
#pragma once

#include "platform/Component.h"
#include "platform/ui/EventList.h"

class Disable_me : public Component {
  public:
    float delay = 0;
    EventList<> _callfunction;

    void OnEnable() override;
};
