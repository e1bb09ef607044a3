// A light in the scene (street lamps, headlights, the lightning flash); it
// shines while enabled and its object is active.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class Light : public Component {
  public:
    float intensity = 1;
    Color color = Colors::White;
};
