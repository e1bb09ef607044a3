// The sound device of the desktop client: SDL's audio output, fed by our own
// VoiceMixer on SDL's audio thread. The game thread hands it the list of
// sounding voices once a frame and never shares game state with that thread.
//
// With no sound device (no sound card, or SDL's dummy driver) it logs one
// line and the game plays on silently. A capture file, when asked for,
// receives exactly what was sent to the device; without a device the mixer is
// run at the pace of real time on the game thread instead, so a capture holds
// the run's sound either way.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/MixVoice.h"

class AudioDevice {
  public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // False when the capture file cannot be created (the sound still plays).
    bool Open(const std::optional<std::string>& capturePath);
    // Once a frame: what sounds now, and the real time since the last call.
    // `voices` comes back empty for the next frame's list (see VoiceMixer::Submit).
    void Update(std::vector<MixVoice>& voices, float realSeconds);
    // Folded away, the game is silent, as a phone app in the background is.
    void SetPaused(bool paused);
    // Stops the output and finishes the capture; false when the capture could not be written whole.
    bool Close();

    bool hasDevice() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
