// Values the whole game shares and that outlive a scene load: which vehicle
// slot is in use, the garage choice, the mission in play and whether an order
// or mission is running.
#pragma once

#include "platform/GameObject.h"
#include "platform/Object.h"

class StaticClass {
  public:
    static inline int currentcar = 0;
    static inline int selectedCar = 0;
    static inline int mission_no = 0;
    static inline bool missionStarted = false;
    static inline Ref<GameObject> lastCP;
    static inline Ref<GameObject> _getintriggerobj;

    static void Reset();
};
