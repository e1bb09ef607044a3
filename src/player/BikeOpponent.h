// The rival motorbike of a chase: reaching the stop first fails the level.
#pragma once

#include "platform/Component.h"

class BikeOpponent : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;
};
