// A chain of checkpoint rings shown one at a time; passing a ring shows the
// next and leads the minimap route to it.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

class MinimmapRoute_Handler;

class CheckPoint_OnebyOne : public Component {
  public:
    static inline Ref<CheckPoint_OnebyOne> instance;

    Ref<MinimmapRoute_Handler> minimmapRoute;
    std::vector<Ref<GameObject>> allCheckpoint;
    int counter = 0;

    void Awake() override;
    void ActivateNeCP();
};
