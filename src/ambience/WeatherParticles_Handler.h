// Holds the rain and snow particle objects of the weather, for the scene to switch.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class WeatherParticles_Handler : public Component {
  public:
    Ref<GameObject> rainParticles;
    Ref<GameObject> snowParticles;
};
