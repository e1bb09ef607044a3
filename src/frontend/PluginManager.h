// Keeps its object, and the plug-in canvas drawn last among its children,
// for the whole run.
#pragma once

#include "platform/Component.h"

class PluginManager : public Component {
  public:
    void Awake() override;
};
