// On a panel that has room for the rectangle banner: while the panel is
// open, banner unit 2 takes the place of unit 1.
#pragma once

#include "platform/Component.h"

class RectBanner_Script : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
};
