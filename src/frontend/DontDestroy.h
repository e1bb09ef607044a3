// Keeps its object across every scene load, from its start on.
#pragma once

#include "platform/Component.h"

class DontDestroy : public Component {
  public:
    void Start() override;
};
