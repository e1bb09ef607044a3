// What the weather looks like: the sun that casts the shadows, the sky of
// each weather, rain falling while the lightning is about, snow falling while
// its wind sounds, and the looks of the celebration and pick-up bursts.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class AudioSource;
class GameManager_KVR;
class GameObject;
class Light;
class ParticleEffect;
class Vfx_Manager_KVR;

// Keeps a shower falling exactly while a sound plays: the snow needs no other
// signal than the snow wind the weather switch starts and stops.
class ShowerWithSound : public Component {
  public:
    Ref<AudioSource> sound;
    Ref<ParticleEffect> shower;
    void Update() override;
};

namespace WeatherLook {
// `lightning` is active only in rain, so the rain falls under it.
void DressWeather(GameManager_KVR& manager, GameObject& weather, GameObject& lightning, Light& sun, Light& flash);
void DressEffects(Vfx_Manager_KVR& effects);
}  // namespace WeatherLook
