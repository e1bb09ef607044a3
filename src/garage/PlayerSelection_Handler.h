// One selection shop of the garage (vehicles, delivery riders, on-foot
// characters, guns). The main menu shows and hides the shop's display of the
// chosen item as the player moves through the panels.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

class PlayerSelection_Handler : public Component {
  public:
    Ref<GameObject> playerObj;
};
