/*
 * Tracks what a source is playing in game ticks, without producing sound itself. Play and
 * PlayOneShot start voices and record them in the history; AudioMixer then calls Advance each
 * frame to move the playhead and run down the one-shots, and reads the same state to list what
 * sounds. Stop ends everything but leaves the history.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"

namespace {
// Counts from 1 across all sources, so two plays do not share a voice number.
uint64_t NextVoice() {
    static uint64_t last = 0;
    return ++last;
}
}  // namespace

// The mixer holds a plain pointer, so the destructor must take it out again.
AudioSource::AudioSource() { AudioMixer::Get().Add(this); }
AudioSource::~AudioSource() { AudioMixer::Get().Remove(this); }

bool AudioSource::CanPlay(const AudioClip* what) const {
    if (!what) {
        Log::Warning("AudioSource on '" + gameObject().name + "': no clip to play");
        return false;
    }
    if (!enabled() || !gameObject().activeInHierarchy()) {
        Log::Warning("AudioSource on '" + gameObject().name + "': cannot play '" + what->name() +
                     "' while disabled");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay(clip)) return;
    playing_ = clip;
    playVoice_ = NextVoice();
    playhead_ = 0;
    paused_ = false;
    history_.push_back({clip->name(), false, Time::time()});
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!CanPlay(oneShot)) return;
    oneShots_.push_back({NextVoice(), oneShot, Time::ToTicks(oneShot->length()), volumeScale});
    history_.push_back({oneShot->name(), true, Time::time(), volumeScale});
}

void AudioSource::Stop() {
    playing_ = nullptr;
    playhead_ = 0;
    paused_ = false;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // Pausing a silent source has no effect, so a later one-shot is not held back by it.
    if (isPlaying()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

// A pause of the listener does not count here: the source still reports playing while its playhead
// stands still.
bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

float AudioSource::time() const { return Time::ToSeconds(playhead_); }

float AudioSource::effectiveVolume() const {
    if (mute) return 0;
    float own = std::clamp(volume, 0.0f, 1.0f);
    return ignoreListenerVolume ? own : own * AudioListener::volume();
}

size_t AudioSource::playCount(const std::string& clipName) const {
    return std::count_if(history_.begin(), history_.end(),
                         [&](const PlayRecord& r) { return r.clip == clipName; });
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

float AudioSource::playbackRate() const {
    // The finite check comes first because clamp would pass NaN on.
    return std::isfinite(pitch) ? std::clamp(pitch, kLowestPitch, kHighestPitch) : 1.0f;
}

void AudioSource::Advance(int64_t ticks) {
    // The playhead and the one-shots freeze together and resume where they were.
    if (paused_ || (AudioListener::pause() && !ignoreListenerPause)) return;
    // A clip played faster runs through sooner.
    ticks = std::llround(static_cast<double>(ticks) * playbackRate());
    if (playing_) {
        // At least one tick, so that the remainder taken for a loop never divides by zero.
        int64_t length = std::max<int64_t>(Time::ToTicks(playing_->length()), 1);
        playhead_ += ticks;
        if (loop) {
            // Keeps the overshoot, so loops do not drift: with a length of 1000 ticks, 900 plus
            // 250 continues at 150.
            playhead_ %= length;
        } else if (playhead_ >= length) {
            playing_ = nullptr;
            playhead_ = 0;
        }
    }
    for (OneShot& shot : oneShots_) shot.ticksLeft -= ticks;
    std::erase_if(oneShots_, [](const OneShot& shot) { return shot.ticksLeft <= 0; });
}
