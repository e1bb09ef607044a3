// One stop of a level: its marker and zones, the objective line shown while it
// is current, where the route leads, and the two halves of its food cut-scene.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Object.h"

struct busStop {
    Ref<GameObject> busStopobj;
    std::string task_objective;
    Ref<GameObject> parkingPoint;
    Ref<GameObject> Cs_before_level1;
    Ref<GameObject> Cs_before_level2;
};
