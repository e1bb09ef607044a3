// Building blocks for making sounds in code: tones, sweeps, noise, filters,
// envelopes and mixing, all at one sample rate. A finished buffer becomes a
// Sound for a clip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/Sound.h"

namespace Synth {
constexpr int kRate = 48000;
using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

size_t Frames(float seconds);
float NoteHz(float midiNote);  // 69 is A 440 Hz
// One cycle of the wave over phase 0..1, in -1..1.
float Oscillate(Wave wave, double phase);

Samples Silence(float seconds);
Samples Tone(float hz, float seconds, Wave wave = Wave::Sine);
// A tone whose pitch slides smoothly (exponentially) from one frequency to another.
Samples Sweep(float fromHz, float toHz, float seconds, Wave wave = Wave::Sine);
// The same seed gives the same noise.
Samples Noise(float seconds, uint32_t seed);

void LowPass(Samples& samples, float hz);
void HighPass(Samples& samples, float hz);
void BandPass(Samples& samples, float hz, float q);

// Rises linearly over `attack`, then halves every `halfLife` seconds.
void Strike(Samples& samples, float attack, float halfLife);
// Linear fade in and fade out at the ends.
void Fade(Samples& samples, float in, float out);
void Scale(Samples& samples, float gain);
void Normalize(Samples& samples, float peak);
// Adds `what` into `into` from `atSeconds`; past the end it is cut, or, with
// `wrap`, carried round to the start, as a loop hears it.
void MixAt(Samples& into, const Samples& what, float atSeconds, float gain = 1, bool wrap = false);
// Cuts (with a short fade) or pads with silence to exactly `seconds`.
void Fit(Samples& samples, float seconds);
// From `samples`, longer than the loop by the cross-fade, a loop of `loopSeconds`
// whose end runs into its start without a step: the tail is faded into the head.
Samples Seamless(const Samples& samples, float loopSeconds, float crossFadeSeconds);

SoundPtr Finish(Samples samples);
}  // namespace Synth
