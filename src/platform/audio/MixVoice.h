// One sounding clip as the mixer is told about it: everything the game side
// decided (volumes, listener, distance, pan, pitch) is already folded in, so
// the mixing thread reads nothing of the game.
#pragma once

#include <cstdint>

#include "platform/audio/Sound.h"

struct MixVoice {
    uint64_t id = 0;  // one per Play or PlayOneShot; the mixer keeps its playhead by it
    SoundPtr sound;
    bool loop = false;
    bool paused = false;
    float gainLeft = 1;
    float gainRight = 1;
    float pitch = 1;  // playback speed: 2 is an octave up and half as long
};
