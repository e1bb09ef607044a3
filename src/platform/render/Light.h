// A light in the scene (the sun, street lamps, headlights, the lightning
// flash); it shines while enabled and its object is active. Directional
// lights shine along their object's forward; point lights all round up to
// `range`; spot lights forward within `spotAngle` degrees.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

enum class LightType { Directional, Point, Spot };

class Light : public Component {
  public:
    LightType type = LightType::Directional;
    float intensity = 1;
    Color color = Colors::White;
    float range = 10;
    float spotAngle = 40;
    bool shadows = false;  // the sun's shadow map
};
