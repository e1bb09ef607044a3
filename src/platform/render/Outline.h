// The highlight drawn around something the player can use (a van door, the
// delivery bag); it shows while the component is enabled.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class Outline : public Component {
  public:
    Color outlineColor = Colors::White;
    float outlineWidth = 2;
};
