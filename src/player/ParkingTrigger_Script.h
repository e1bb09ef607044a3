// What a stop's parking slot asks of the player who reaches it. The flags are
// read in this order and the first one set wins.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

class ParkingTrigger_Script : public Component {
  public:
    bool isComplete = false;
    bool parkCar_Getout = false;
    bool nextCP = false;
    bool activateGetin = false;
    bool playEndCS = false;
    Ref<GameObject> dummyBusPos;
    Ref<GameObject> getinTrigger;
};
