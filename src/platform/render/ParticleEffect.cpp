/*
 * Times one run of an effect: Play starts the clock, Update advances it and Stop resets it.
 * Playing again while running restarts the clock and raises playCount_.
 */
#include "platform/render/ParticleEffect.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

void ParticleEffect::Play() {
    if (!enabled() || !gameObject().activeInHierarchy()) {
        Log::Warning("ParticleEffect on '" + gameObject().name + "': cannot play while disabled");
        return;
    }
    playing_ = true;
    elapsed_ = 0;
    ++playCount_;
}

float ParticleEffect::elapsed() const { return Time::ToSeconds(elapsed_); }

void ParticleEffect::Stop() {
    playing_ = false;
    elapsed_ = 0;
}

void ParticleEffect::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleEffect::OnDisable() { Stop(); }

void ParticleEffect::Update() {
    if (!playing_) return;
    elapsed_ += Time::ToTicks(Time::deltaTime());
    // A zero, negative or non-finite duration gives length 0, so the effect stops at the first
    // Update after Play.
    int64_t length = std::isfinite(duration) && duration > 0 ? Time::ToTicks(duration) : 0;
    if (elapsed_ >= length) Stop();
}
