// Checkpoint lists per level, kept with the scene for the level designer.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

struct LevelCheckPoints {
    Ref<GameObject> checkPointobj;
    std::vector<Ref<GameObject>> allCP;
};

class CheckPoint_Handler : public Component {
  public:
    std::vector<LevelCheckPoints> allCheckPoints;
};
