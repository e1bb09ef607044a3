/*
 * Colours the sun, the lightning flash and the sky materials, adds the rain and snow showers, and
 * restyles the burst effects that the effects manager already holds. DressWeather creates new
 * child objects through Shower, while Burst only changes a ParticleEffect that is already there.
 * Once the weather is dressed, the per-frame work here is ShowerWithSound, which drives the snow
 * from the state of its sound.
 */
#include "content/look/WeatherLook.h"

#include "frontend/Sfx_Manager_KVR.h"
#include "mission/GameManager_KVR.h"
#include "mission/Vfx_Manager_KVR.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEffect.h"

namespace {
constexpr float kLasting = 1e9f;  // seconds: a shower plays until it is stopped

ParticleEffect& Shower(GameObject& parent, const char* name, ParticleLook look, Color color, int count) {
    GameObject& object = GameObject::Create(name, &parent);
    auto& effect = object.AddComponent<ParticleEffect>();
    effect.duration = kLasting;
    effect.look = look;
    effect.color = color;
    effect.count = count;
    effect.aroundView = true;
    return effect;
}

// A null object, or one without a ParticleEffect, is passed over without a message.
void Burst(GameObject* object, ParticleLook look, Color color, float radius, int count) {
    auto* effect = object ? object->GetComponent<ParticleEffect>() : nullptr;
    if (!effect) return;
    effect->look = look;
    effect->color = color;
    effect->radius = radius;
    effect->count = count;
    effect->aroundView = true;
}
}  // namespace

void ShowerWithSound::Update() {
    if (!sound || !shower) return;
    const bool falling = sound->isPlaying();
    // Play and Stop are called only when the two states differ, so a running shower is not told to
    // start again every frame.
    if (falling == shower->isPlaying()) return;
    if (falling)
        shower->Play();
    else
        shower->Stop();
}

namespace WeatherLook {

void DressWeather(GameManager_KVR& manager, GameObject& weather, GameObject& lightning, Light& sun, Light& flash) {
    sun.shadows = true;
    sun.intensity = 0.9f;
    sun.color = {1.0f, 0.96f, 0.88f, 1};
    flash.color = {0.85f, 0.88f, 1.0f, 1};
    if (manager.skyboxday) manager.skyboxday->color = {0.40f, 0.62f, 0.92f, 1};
    if (manager.skyboxrian) manager.skyboxrian->color = {0.36f, 0.40f, 0.46f, 1};
    if (manager.skyboxnight) manager.skyboxnight->color = {0.03f, 0.05f, 0.13f, 1};

    Shower(lightning, "Rain", ParticleLook::Rain, {0.70f, 0.75f, 0.85f, 0.55f}, 2500);
    ParticleEffect& snow = Shower(weather, "Snow", ParticleLook::Snow, {1, 1, 1, 0.9f}, 1800);
    // Enabling the weather object must not start the snow by itself; the follower below does that.
    snow.playOnEnable = false;
    auto& follow = weather.AddComponent<ShowerWithSound>();
    follow.shower = &snow;
    // Without a sound manager the follower has no sound, so its Update returns early and never
    // starts the snow.
    if (manager._sfxManager) follow.sound = manager._sfxManager->snowSorce;
}

void DressEffects(Vfx_Manager_KVR& effects) {
    Burst(effects.confettiParticle.get(), ParticleLook::Confetti, Colors::White, 6, 400);
    Burst(effects.coinBlastParticle.get(), ParticleLook::Coins, {1, 0.85f, 0.2f, 1}, 2, 40);
    Burst(effects.CP_Particle.get(), ParticleLook::Sparks, {0.4f, 1, 1, 1}, 3, 80);
}

}  // namespace WeatherLook
