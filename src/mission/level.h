// One entry of the level list: what belongs to the level, its cut-scenes, its
// stops in order, and what completing it pays.
#pragma once

#include <vector>

#include "mission/busStop.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

struct level {
    Ref<GameObject> levelObj;
    bool haveStartCS = false;
    Ref<GameObject> StartCS;
    bool haveEndCS = false;
    Ref<GameObject> EndCS;
    std::vector<busStop> BusStops;
    Ref<GameObject> midCutScene;
    Ref<GameObject> carSP, tpsSP;
    Ref<GameObject> levelui;
    bool activatewithCS = false;
    int distance = 0, speed = 0, item_type = 0;
    int reward = 0;
    // The kill count completes the level; otherwise it moves to the next stop.
    bool componKill = false;
};
