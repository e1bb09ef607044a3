/*
 * Each frame, brings the loop's playing state in line with the car's engine, then sets pitch and
 * volume from the body's speed.
 */
#include "platform/audio/EngineHum.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/CarController.h"

void EngineHum::Update() {
    if (!source || !body) return;
    if (car && car->engineRunning() != source->isPlaying()) {
        if (car->engineRunning())
            source->Play();
        else
            source->Stop();
    }
    const float speed = glm::length(body->velocity());
    // With the default settings, 12.5 m/s gives 0.5, so pitch 1.5 and volume 0.7.
    const float along = topSpeed > 0 ? std::clamp(speed / topSpeed, 0.0f, 1.0f) : 0.0f;
    source->pitch = idlePitch + (topPitch - idlePitch) * along;
    source->volume = idleVolume + (topVolume - idleVolume) * along;
}
