// Cost of mixing for the sound device: 32 voices (loops and one-shots at
// assorted pitches and volumes, as a busy street sounds) rendered at 48 kHz in
// the device's blocks of 1024 frames, with a fresh voice list handed over
// before each block as the game does every frame. "realtime_x" is how many
// seconds of sound one second of one core mixes: 100 / realtime_x is the share
// of a core the mixing takes, in per cent.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/VoiceMixer.h"

namespace {
constexpr int kVoices = 32;
constexpr int kBlock = 1024;

SoundPtr Tone(float hz, float seconds) {
    auto sound = std::make_shared<Sound>();
    sound->samples.resize(static_cast<size_t>(seconds * sound->sampleRate));
    for (size_t i = 0; i < sound->samples.size(); ++i)
        sound->samples[i] = 0.1f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / sound->sampleRate));
    return sound;
}

void Street(const std::vector<SoundPtr>& sounds, uint64_t firstShot, std::vector<MixVoice>& voices) {
    for (int i = 0; i < kVoices; ++i) {
        MixVoice voice;
        // Half the voices are loops that stay; the others are one-shots that come and go.
        voice.id = i < kVoices / 2 ? static_cast<uint64_t>(i) : firstShot + static_cast<uint64_t>(i);
        voice.sound = sounds[static_cast<size_t>(i) % sounds.size()];
        voice.loop = i < kVoices / 2;
        voice.gainLeft = 0.3f + 0.02f * i;
        voice.gainRight = 0.9f - 0.02f * i;
        voice.pitch = 0.7f + 0.05f * i;
        voices.push_back(voice);
    }
}

void BM_Mix32Voices(benchmark::State& state) {
    std::vector<SoundPtr> sounds;
    for (int i = 0; i < 8; ++i) sounds.push_back(Tone(110.0f * (i + 1), 2.0f));
    VoiceMixer mixer(48000);
    std::vector<float> out(2 * kBlock);
    std::vector<MixVoice> voices;
    uint64_t block = 0;
    for (auto _ : state) {
        // A new set of one-shots every 30 blocks, about twice a second.
        Street(sounds, 1000 + (block++ / 30) * kVoices, voices);
        mixer.Submit(voices);
        mixer.Render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / 48000,
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix32Voices);
}  // namespace
