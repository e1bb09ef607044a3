// A sound emitter on an object. Headless, it keeps the playhead of its clip
// and a record of everything it was asked to play, which is what tests hear.
//
// isPlaying() is true while the clip or a one-shot still sounds and the source
// is not paused. Disabling the component or its object stops it.
#pragma once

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

    const std::vector<PlayRecord>& history() const { return history_; }
    size_t playCount(const std::string& clipName) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioMixer;
    void Advance(int64_t ticks);
    bool CanPlay(const AudioClip* what) const;

    const AudioClip* playing_ = nullptr;  // the clip Play started; clip may change meanwhile
    bool paused_ = false;
    int64_t playhead_ = 0;
    std::vector<int64_t> oneShotsLeft_;
    std::vector<PlayRecord> history_;
};
