// The samples of a clip: one channel of floats in -1..1 at its own rate.
// Sounds are shared read-only between the game and the mixing thread.
#pragma once

#include <memory>
#include <vector>

struct Sound {
    int sampleRate = 48000;
    std::vector<float> samples;

    float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

using SoundPtr = std::shared_ptr<const Sound>;
