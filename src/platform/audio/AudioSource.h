// A sound emitter on an object. Headless, it keeps the playhead of its clip
// and a record of everything it was asked to play, which is what tests hear.
//
// isPlaying() is true while the clip or a one-shot still sounds and the source
// is not paused. Disabling the component or its object stops it.
//
// A source with spatialBlend 1 stands where its object stands: it is quieter
// the further it is from the listener (full up to minDistance, then falling
// as minDistance over the distance, no further than maxDistance) and sounds
// from the listener's side it is on. At 0 (the default, for music, clicks and
// voices) it is heard the same everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioClip.h"

class AudioSource : public Component {
  public:
    struct PlayRecord {
        std::string clip;
        bool oneShot;
        float gameTime;
        float volumeScale = 1;
    };

    const AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;  // plays each time the source is enabled
    bool ignoreListenerVolume = false;
    bool ignoreListenerPause = false;
    float pitch = 1;         // playback speed, 0.05 .. 8; 2 is an octave up
    float spatialBlend = 0;  // 0 heard everywhere alike .. 1 placed in the world
    float minDistance = 1;   // metres
    float maxDistance = 500;

    AudioSource();
    ~AudioSource() override;

    // From the start of `clip`. A one-shot plays beside it and is not looped.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1);

    bool isPlaying() const;
    float time() const;  // seconds into the clip that Play started
    // What reaches the speaker: 0 when muted, else volume times the listener's.
    float effectiveVolume() const;
    // The pitch as played: clamped to 0.05 .. 8, and 1 when it is not a number.
    float playbackRate() const;
    static constexpr float kLowestPitch = 0.05f;
    static constexpr float kHighestPitch = 8.0f;

    const std::vector<PlayRecord>& history() const { return history_; }
    size_t playCount(const std::string& clipName) const;

    void OnEnable() override;
    void OnDisable() override;

    struct OneShot {
        uint64_t voice;
        const AudioClip* clip;
        int64_t ticksLeft;
        float volumeScale;
    };

  private:
    friend class AudioMixer;

    void Advance(int64_t ticks);
    bool CanPlay(const AudioClip* what) const;

    const AudioClip* playing_ = nullptr;  // the clip Play started; clip may change meanwhile
    uint64_t playVoice_ = 0;              // new at each Play, so a restart starts the sound anew
    bool paused_ = false;
    int64_t playhead_ = 0;
    std::vector<OneShot> oneShots_;
    std::vector<PlayRecord> history_;
};
