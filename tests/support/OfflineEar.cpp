/*
 * Turns engine steps into sample buffers and measures them. Listen advances the engine one frame,
 * hands the current voices to its own mixer and appends the rendered block to a Heard, whose Part
 * cuts out a stretch for the Measure functions. The mixer belongs to the OfflineEar, so a second
 * Listen carries on with the same mixer.
 */
#include "OfflineEar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/audio/AudioMixer.h"

std::vector<float> Heard::Part(float from, float to, bool rightChannel) const {
    const std::vector<float>& channel = rightChannel ? right : left;
    const auto at = [&](float seconds) {
        // Negative times become 0 and times past the end become the channel's size, so the stretch
        // may come out short or empty. `from` must not be later than `to`.
        return std::clamp<size_t>(static_cast<size_t>(std::max(seconds, 0.0f) * VoiceMixer::kDefaultRate), 0,
                                  channel.size());
    };
    return std::vector<float>(channel.begin() + at(from), channel.begin() + at(to));
}

Heard OfflineEar::Listen(float seconds) {
    constexpr float kFrame = 1.0f / 60;
    constexpr int kFramesPerStep = VoiceMixer::kDefaultRate / 60;
    Heard heard;
    std::vector<float> block(2 * kFramesPerStep);
    // The small slack absorbs rounding in the summed frame times. Listen(0.05f) runs at about 0,
    // 0.0167 and 0.0333 and stops near 0.05, rather than risking a fourth step.
    for (float done = 0; done < seconds - 1e-4f; done += kFrame) {
        Engine::Get().Step(kFrame);
        AudioMixer::Get().CollectVoices(voices_);
        mixer_.Submit(voices_);
        mixer_.Render(block.data(), kFramesPerStep);
        for (int i = 0; i < kFramesPerStep; ++i) {
            // The block is interleaved, left sample first, hence its size of twice kFramesPerStep.
            heard.left.push_back(block[2 * i]);
            heard.right.push_back(block[2 * i + 1]);
        }
    }
    return heard;
}

namespace Measure {
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

float Rms(const std::vector<float>& samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / samples.size()));
}

// Correlating with both cosine and sine makes the result independent of phase. Over whole periods,
// a sine of amplitude 0.5 gives a magnitude of 0.5 * N / 2, which the factor 2 / N turns back into
// 0.5.
float LevelAt(const std::vector<float>& samples, float hz, int rate) {
    if (samples.empty()) return 0;
    double re = 0, im = 0;
    const double w = 2 * std::numbers::pi * hz / rate;
    for (size_t i = 0; i < samples.size(); ++i) {
        re += samples[i] * std::cos(w * i);
        im += samples[i] * std::sin(w * i);
    }
    return static_cast<float>(2 * std::sqrt(re * re + im * im) / samples.size());
}

float LoudestHz(const std::vector<float>& samples, float lowHz, float highHz, float stepHz, int rate) {
    // Starting below any real level lets the first frequency win even in silence, so silence
    // returns `lowHz`. On a tie the lower frequency stays. `stepHz` must be positive for the loop
    // to end.
    float best = lowHz, bestLevel = -1;
    for (float hz = lowHz; hz <= highHz; hz += stepHz) {
        const float level = LevelAt(samples, hz, rate);
        if (level > bestLevel) {
            bestLevel = level;
            best = hz;
        }
    }
    return best;
}

// A click shows up here as a jump between neighbours; fewer than two samples give 0.
float LargestStep(const std::vector<float>& samples) {
    float largest = 0;
    for (size_t i = 1; i < samples.size(); ++i) largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}

SoundPtr Sine(float hz, float seconds, float amplitude) {
    auto sound = std::make_shared<Sound>();
    sound->sampleRate = VoiceMixer::kDefaultRate;
    sound->samples.resize(static_cast<size_t>(seconds * sound->sampleRate));
    for (size_t i = 0; i < sound->samples.size(); ++i)
        sound->samples[i] =
            amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / sound->sampleRate));
    return sound;
}
}  // namespace Measure
