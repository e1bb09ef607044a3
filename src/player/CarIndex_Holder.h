// On a mission marker: the mission number. On a get-in zone: the vehicle slot.
#pragma once

#include "platform/Component.h"

class CarIndex_Holder : public Component {
  public:
    int carindex = 0;
};
