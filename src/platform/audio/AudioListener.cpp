/*
 * Static access to the listener state held by the one AudioMixer, which reads it when collecting
 * voices and calls Reset on an engine reset.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/audio/AudioMixer.h"

float AudioListener::volume() { return AudioMixer::Get().listenerVolume; }

void AudioListener::SetVolume(float volume) {
    // NaN has to be turned away here, because clamp would let it through and every volume
    // multiplied by it would become NaN.
    CB_CHECK_OR_RETURN(std::isfinite(volume), "AudioListener: volume is not a number, kept as it was");
    AudioMixer::Get().listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioListener::pause() { return AudioMixer::Get().listenerPaused; }
void AudioListener::SetPause(bool paused) { AudioMixer::Get().listenerPaused = paused; }

void AudioListener::SetPose(const Vec3& position, const Vec3& right) {
    AudioMixer& mixer = AudioMixer::Get();
    mixer.listenerPosition = position;
    mixer.listenerRight = right;
}

void AudioListener::Reset() {
    AudioMixer& mixer = AudioMixer::Get();
    mixer.listenerVolume = 1;
    mixer.listenerPaused = false;
    mixer.listenerPosition = {0, 0, 0};
    mixer.listenerRight = kRight;
}
