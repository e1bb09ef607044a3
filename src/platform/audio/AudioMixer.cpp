#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace {
constexpr float kFarEarCut = 0.6f;
constexpr int64_t kTogether = Time::kTicksPerSecond / 50;

struct Gains {
    float left = 1;
    float right = 1;
};

// Fall-off with distance and the side the sound comes from, blended with
// being heard alike everywhere by the source's spatialBlend.
Gains Placed(const AudioSource& source, const Vec3& ear, const Vec3& earRight) {
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    if (blend == 0) return {};
    const Vec3 offset = source.transform().position() - ear;
    const float distance = glm::length(offset);
    const float nearest = std::max(source.minDistance, 0.01f);
    const float farthest = std::max(source.maxDistance, nearest);
    const float falloff = nearest / std::clamp(distance, nearest, farthest);
    // Nearer than a hand's width, there is no side to hear it from.
    const float side = distance > 0.1f ? std::clamp(glm::dot(offset / distance, earRight), -1.0f, 1.0f) : 0.0f;
    // The far ear still hears some of it, as ears do.
    const float left = falloff * (1 - kFarEarCut * std::max(side, 0.0f));
    const float right = falloff * (1 - kFarEarCut * std::max(-side, 0.0f));
    return {1 - blend + blend * left, 1 - blend + blend * right};
}

// The same clip started again on the same source within a moment (ten buttons
// pressed in one frame) would add up in step to ten times as loud: it is heard once.
bool SoundsWithAnEarlierShot(const std::vector<AudioSource::OneShot>& shots, size_t index) {
    for (size_t earlier = 0; earlier < index; ++earlier)
        if (shots[earlier].clip == shots[index].clip &&
            std::llabs(shots[earlier].ticksLeft - shots[index].ticksLeft) < kTogether)
            return true;
    return false;
}

void AddVoice(std::vector<MixVoice>& voices, uint64_t id, const AudioClip* clip, bool loop, bool paused,
              float gain, const Gains& placed, float pitch) {
    if (!clip || !clip->sound()) return;
    voices.push_back({id, clip->sound(), loop, paused, gain * placed.left, gain * placed.right, pitch});
}
}  // namespace

AudioMixer::AudioMixer() { Engine::Get().AddSystem(this); }

AudioMixer& AudioMixer::Get() {
    static AudioMixer mixer;
    return mixer;
}

void AudioMixer::Add(AudioSource* source) { sources_.push_back(source); }

void AudioMixer::Remove(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioMixer::CollectVoices(std::vector<MixVoice>& voices) const {
    voices.clear();
    const Vec3 earRight = glm::length(listenerRight) > 0 ? glm::normalize(listenerRight) : kRight;
    for (const AudioSource* source : sources_) {
        if (!source->isActiveAndEnabled() || (!source->playing_ && source->oneShots_.empty())) continue;
        const bool paused = source->paused_ || (listenerPaused && !source->ignoreListenerPause);
        const float gain = source->effectiveVolume();
        const Gains placed = Placed(*source, listenerPosition, earRight);
        const float pitch = source->playbackRate();
        AddVoice(voices, source->playVoice_, source->playing_, source->loop, paused, gain, placed, pitch);
        for (size_t i = 0; i < source->oneShots_.size(); ++i) {
            const AudioSource::OneShot& shot = source->oneShots_[i];
            if (SoundsWithAnEarlierShot(source->oneShots_, i)) continue;
            AddVoice(voices, shot.voice, shot.clip, false, paused, gain * std::max(shot.volumeScale, 0.0f),
                     placed, pitch);
        }
    }
}

void AudioMixer::BeforeUpdate(float dt) {
    int64_t ticks = Time::ToTicks(dt);
    if (ticks <= 0) return;
    for (AudioSource* source : sources_)
        if (source->isActiveAndEnabled()) source->Advance(ticks);
}

void AudioMixer::EngineReset() { AudioListener::Reset(); }
