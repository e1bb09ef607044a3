/*
 * Generators return new mono buffers at kRate; filters, envelopes and MixAt then change a buffer
 * in place, so order matters: a filter run after Normalize can move the peak again. Buffer lengths
 * given in seconds go through Frames, where zero or less becomes no frames at all. Finish takes
 * the buffer over and wraps it as a shared, read-only Sound.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Synth {
namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

// The usual two-pole filter, run over the buffer in place.
void Biquad(Samples& samples, double b0, double b1, double b2, double a1, double a2) {
    // The last two inputs and outputs. They start at zero, so each call filters as if silence came
    // before the buffer.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& sample : samples) {
        const double x = sample;
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        sample = static_cast<float>(y);
    }
}

// Holds a filter frequency within 1 to 21600 Hz, because the tangent the filters take of it runs
// off to infinity at half the sample rate.
double Nyquist(float hz) { return std::clamp(static_cast<double>(hz), 1.0, kRate * 0.45); }
}  // namespace

size_t Frames(float seconds) { return seconds > 0 ? static_cast<size_t>(std::lround(seconds * kRate)) : 0; }

float NoteHz(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69) / 12); }

float Oscillate(Wave wave, double phase) {
    // Keeps only the fraction, so callers may let the phase run on: 1.25 becomes 0.25, and -0.25
    // becomes 0.75.
    phase -= std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case Wave::Triangle:
            return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
        case Wave::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::Saw:
            return static_cast<float>(2 * phase - 1);
    }
    return 0;
}

Samples Silence(float seconds) { return Samples(Frames(seconds), 0.0f); }

Samples Tone(float hz, float seconds, Wave wave) { return Sweep(hz, hz, seconds, wave); }

Samples Sweep(float fromHz, float toHz, float seconds, Wave wave) {
    Samples samples(Frames(seconds));
    // The log of the whole frequency ratio, so equal times cover equal musical intervals: from 200
    // to 800 Hz, the tone passes 400 Hz halfway. If either end is zero or below, the ratio is 0
    // and the frequency stays at fromHz.
    const double ratio = fromHz > 0 && toHz > 0 ? std::log(static_cast<double>(toHz) / fromHz) : 0;
    double phase = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = Oscillate(wave, phase);
        const double along = static_cast<double>(i) / std::max<size_t>(samples.size(), 1);
        // Adding up the phase step by step keeps the wave unbroken while its frequency changes.
        phase += fromHz * std::exp(ratio * along) / kRate;
    }
    return samples;
}

Samples Noise(float seconds, uint32_t seed) {
    Samples samples(Frames(seconds));
    // Seed 0 starts from state 1, since xorshift can never leave an all-zero state.
    uint32_t state = seed * 2654435761u + 1;
    for (float& sample : samples) {
        // xorshift: plenty for hiss, and the same on every machine.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        sample = static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
    return samples;
}

void LowPass(Samples& samples, float hz) {
    const double w = std::tan(std::numbers::pi * Nyquist(hz) / kRate);
    // This q gives the flattest pass band without a peak: the gain is 1 at 0 Hz and about 0.707 at
    // the cutoff.
    const double q = std::numbers::sqrt2 / 2;
    const double norm = 1 / (1 + w / q + w * w);
    Biquad(samples, w * w * norm, 2 * w * w * norm, w * w * norm, 2 * (w * w - 1) * norm,
           (1 - w / q + w * w) * norm);
}

void HighPass(Samples& samples, float hz) {
    const double w = std::tan(std::numbers::pi * Nyquist(hz) / kRate);
    const double q = std::numbers::sqrt2 / 2;
    const double norm = 1 / (1 + w / q + w * w);
    // The three input weights add up to zero, so a constant offset is filtered out.
    Biquad(samples, norm, -2 * norm, norm, 2 * (w * w - 1) * norm, (1 - w / q + w * w) * norm);
}

void BandPass(Samples& samples, float hz, float q) {
    const double w = std::tan(std::numbers::pi * Nyquist(hz) / kRate);
    const double quality = std::max(q, 0.1f);
    const double norm = 1 / (1 + w / quality + w * w);
    // The gain at the centre frequency is 1 whatever the q; a higher q only narrows the band
    // around it.
    Biquad(samples, w / quality * norm, 0, -w / quality * norm, 2 * (w * w - 1) * norm,
           (1 - w / quality + w * w) * norm);
}

void Strike(Samples& samples, float attack, float halfLife) {
    // At least one frame, so even with no attack the first sample is zeroed and the decay starts
    // at full level on the second.
    const double attackFrames = std::max<double>(Frames(attack), 1);
    const double perFrame = std::pow(0.5, 1.0 / std::max<double>(halfLife * kRate, 1));
    double level = 1;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (i < attackFrames) {
            samples[i] *= static_cast<float>(i / attackFrames);
        } else {
            samples[i] *= static_cast<float>(level);
            level *= perFrame;
        }
    }
}

void Fade(Samples& samples, float in, float out) {
    const size_t inFrames = std::min(Frames(in), samples.size());
    const size_t outFrames = std::min(Frames(out), samples.size());
    for (size_t i = 0; i < inFrames; ++i) samples[i] *= static_cast<float>(i) / inFrames;
    // Runs backwards from the last sample, which becomes exactly zero. Where the two fades
    // overlap, both gains apply.
    for (size_t i = 0; i < outFrames; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / outFrames;
}

void Scale(Samples& samples, float gain) {
    for (float& sample : samples) sample *= gain;
}

void Normalize(Samples& samples, float peak) {
    float loudest = 0;
    for (float sample : samples) loudest = std::max(loudest, std::abs(sample));
    // A silent buffer is left alone, as there is no peak to divide by.
    if (loudest > 0) Scale(samples, peak / loudest);
}

void MixAt(Samples& into, const Samples& what, float atSeconds, float gain, bool wrap) {
    if (into.empty()) return;
    const size_t start = Frames(atSeconds);
    for (size_t i = 0; i < what.size(); ++i) {
        size_t at = start + i;
        if (at >= into.size()) {
            if (!wrap) break;
            // In a one-second loop, a sound placed at 0.9 s fills the last 4800 frames and carries
            // on from frame 0, as often round as its length needs.
            at %= into.size();
        }
        into[at] += what[i] * gain;
    }
}

void Fit(Samples& samples, float seconds) {
    const size_t frames = Frames(seconds);
    if (samples.size() > frames) {
        samples.resize(frames);
        Fade(samples, 0, 0.01f);
    }
    // Pads a short buffer; after a cut the size already matches and this changes nothing.
    samples.resize(frames, 0.0f);
}

Samples Seamless(const Samples& samples, float loopSeconds, float crossFadeSeconds) {
    const size_t loop = Frames(loopSeconds);
    // Only material beyond the loop can be faded in, so a short input shrinks the cross-fade, down
    // to none.
    const size_t cross = std::min(Frames(crossFadeSeconds), samples.size() > loop ? samples.size() - loop : 0);
    Samples out(samples.begin(), samples.begin() + std::min(loop, samples.size()));
    out.resize(loop, 0.0f);
    for (size_t i = 0; i < cross; ++i) {
        // Equal power: the two stretches are unrelated sound, so their levels add as squares.
        const double along = (i + 0.5) / cross;
        const double head = std::sin(along * std::numbers::pi / 2);
        const double tail = std::cos(along * std::numbers::pi / 2);
        // The start is nearly all tail: out[0] is close to samples[loop], the very sample that
        // followed the loop's last one, so the jump back sounds like playing on.
        out[i] = static_cast<float>(samples[i] * head + samples[loop + i] * tail);
    }
    return out;
}

SoundPtr Finish(Samples samples) {
    auto sound = std::make_shared<Sound>();
    sound->sampleRate = kRate;
    sound->samples = std::move(samples);
    return sound;
}
}  // namespace Synth
