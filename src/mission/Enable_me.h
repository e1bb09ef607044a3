// Switches its environment object on when it is created.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

class Enable_me : public Component {
  public:
    Ref<GameObject> environment;

    void Awake() override;
};
