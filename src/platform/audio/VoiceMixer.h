// Mixes voices into interleaved stereo floats. The game thread hands it a
// whole list of voices each frame (Submit); the output thread renders from
// the last list it picked up (Render). Playheads live here, so a voice plays
// on smoothly from one list to the next; a voice missing from the new list
// fades out over a few milliseconds, a paused one fades out and holds its
// place, and volume changes glide, so none of them clicks.
//
// Render never waits for the game thread: when a list is being handed over
// at that moment, it renders one more block from the list it has.
#pragma once

#include <mutex>
#include <vector>

#include "platform/audio/MixVoice.h"

class VoiceMixer {
  public:
    static constexpr int kDefaultRate = 48000;

    explicit VoiceMixer(int sampleRate = kDefaultRate);

    int sampleRate() const { return sampleRate_; }

    // Game thread. Ids must be unique within the list. `voices` comes back
    // empty, holding the room of an earlier list, so steady play allocates
    // nothing and whatever an old list held is let go here, not on the output thread.
    void Submit(std::vector<MixVoice>& voices);
    // Output thread: `frames` stereo frames into `out` (2 * frames floats), overwritten.
    void Render(float* out, int frames);

  private:
    struct Playing {
        MixVoice voice;
        double position = 0;  // in the sound's own samples
        float gainLeft = 0;   // where the glide towards the voice's gains stands
        float gainRight = 0;
        bool leaving = false;  // no longer listed: fading to silence, then dropped
    };

    void TakeSubmitted();
    void MixOne(Playing& playing, float* out, int frames) const;

    const int sampleRate_;
    const float glideStep_;  // the largest change of gain per output frame

    std::mutex handOver_;
    std::vector<MixVoice> submitted_;  // guarded by handOver_
    bool fresh_ = false;               // guarded by handOver_

    std::vector<Playing> playing_;  // the output thread's own
    std::vector<Playing> next_;
};
