// Hears the game without a device: the engine steps frame by frame while a
// VoiceMixer renders each frame's voices into a buffer, as the window's audio
// thread would. Also the measurements tests take of what was heard.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/VoiceMixer.h"

// Installs a sound maker for the test's lifetime, then takes the sounds away.
class SoundMakerScope {
  public:
    explicit SoundMakerScope(AudioClip::SoundMaker maker) { AudioClip::SetSoundMaker(std::move(maker)); }
    ~SoundMakerScope() { AudioClip::SetSoundMaker(nullptr); }
    SoundMakerScope(const SoundMakerScope&) = delete;
    SoundMakerScope& operator=(const SoundMakerScope&) = delete;
};

struct Heard {
    std::vector<float> left, right;
    float seconds() const { return static_cast<float>(left.size()) / VoiceMixer::kDefaultRate; }
    // The stretch from `from` to `to` seconds of one channel.
    std::vector<float> Part(float from, float to, bool rightChannel = false) const;
};

class OfflineEar {
  public:
    // Steps the engine `seconds` at 60 frames a second, rendering after each frame.
    Heard Listen(float seconds);

  private:
    VoiceMixer mixer_;
    std::vector<MixVoice> voices_;
};

namespace Measure {
float Peak(const std::vector<float>& samples);
float Rms(const std::vector<float>& samples);
// Amplitude of the sine at `hz` in the samples (a single-bin Fourier transform).
float LevelAt(const std::vector<float>& samples, float hz, int rate = VoiceMixer::kDefaultRate);
// The loudest frequency between `lowHz` and `highHz`, searched in `stepHz` steps.
float LoudestHz(const std::vector<float>& samples, float lowHz, float highHz, float stepHz,
                int rate = VoiceMixer::kDefaultRate);
// The largest change from one sample to the next.
float LargestStep(const std::vector<float>& samples);
// A sine at `hz` as a one-channel sound, `seconds` long.
SoundPtr Sine(float hz, float seconds, float amplitude = 0.5f);
}  // namespace Measure
