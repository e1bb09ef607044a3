#include "platform/audio/AudioMixer.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

AudioMixer::AudioMixer() { Engine::Get().AddSystem(this); }

AudioMixer& AudioMixer::Get() {
    static AudioMixer mixer;
    return mixer;
}

void AudioMixer::Add(AudioSource* source) { sources_.push_back(source); }

void AudioMixer::Remove(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioMixer::BeforeUpdate(float dt) {
    int64_t ticks = Time::ToTicks(dt);
    if (ticks <= 0) return;
    for (AudioSource* source : sources_)
        if (source->isActiveAndEnabled()) source->Advance(ticks);
}

void AudioMixer::EngineReset() { AudioListener::Reset(); }
