#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace {
// Long enough that a cut or a jump in volume does not click, short enough to sound immediate.
constexpr float kGlideSeconds = 0.005f;
// Room for every voice a busy scene sounds at once, so the output thread does not allocate.
constexpr size_t kVoiceRoom = 256;

bool ById(const MixVoice& a, const MixVoice& b) { return a.id < b.id; }

float GlideTowards(float current, float target, float step) {
    if (current < target) return std::min(current + step, target);
    return std::max(current - step, target);
}
}  // namespace

VoiceMixer::VoiceMixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : kDefaultRate), glideStep_(1.0f / (kGlideSeconds * sampleRate_)) {
    playing_.reserve(kVoiceRoom);
    next_.reserve(kVoiceRoom);
}

void VoiceMixer::Submit(std::vector<MixVoice>& voices) {
    std::sort(voices.begin(), voices.end(), ById);
    {
        std::lock_guard lock(handOver_);
        submitted_.swap(voices);
        fresh_ = true;
    }
    // A list the output thread never took is dropped here.
    voices.clear();
}

void VoiceMixer::TakeSubmitted() {
    std::unique_lock lock(handOver_, std::try_to_lock);
    if (!lock.owns_lock() || !fresh_) return;
    fresh_ = false;

    // Both lists are ordered by id: one pass pairs each listed voice with its playhead.
    next_.clear();
    size_t old = 0;
    for (MixVoice& voice : submitted_) {
        while (old < playing_.size() && playing_[old].voice.id < voice.id) {
            next_.push_back(std::move(playing_[old++]));
            next_.back().leaving = true;
        }
        if (old < playing_.size() && playing_[old].voice.id == voice.id) {
            Playing kept = std::move(playing_[old++]);
            kept.voice = std::move(voice);
            kept.leaving = false;
            next_.push_back(std::move(kept));
        } else {
            Playing started;
            // Sounds start at their own beginning, at full volume at once; one paused from the start waits silent.
            started.gainLeft = voice.paused ? 0 : voice.gainLeft;
            started.gainRight = voice.paused ? 0 : voice.gainRight;
            started.voice = std::move(voice);
            next_.push_back(std::move(started));
        }
    }
    for (; old < playing_.size(); ++old) {
        next_.push_back(std::move(playing_[old]));
        next_.back().leaving = true;
    }
    submitted_.clear();
    playing_.swap(next_);
}

void VoiceMixer::MixOne(Playing& playing, float* out, int frames) const {
    const MixVoice& voice = playing.voice;
    // A pause fades out like a stop, then holds the playhead until the voice goes on, fading in.
    const bool silenced = playing.leaving || voice.paused;
    if (!voice.sound || (voice.paused && playing.gainLeft == 0 && playing.gainRight == 0)) return;
    const std::vector<float>& samples = voice.sound->samples;
    const size_t count = samples.size();
    if (count == 0 || !(voice.pitch > 0)) return;
    const double length = static_cast<double>(count);
    const double step = static_cast<double>(voice.pitch) * voice.sound->sampleRate / sampleRate_;
    const float targetLeft = silenced ? 0.0f : voice.gainLeft;
    const float targetRight = silenced ? 0.0f : voice.gainRight;

    double position = playing.position;
    float left = playing.gainLeft;
    float right = playing.gainRight;
    for (int frame = 0; frame < frames; ++frame) {
        if (position >= length) {
            if (!voice.loop) break;
            position = std::fmod(position, length);
        }
        const size_t at = static_cast<size_t>(position);
        const float fraction = static_cast<float>(position - static_cast<double>(at));
        // A loop's last sample leads into its first, so the seam interpolates like any other step.
        const float after = at + 1 < count ? samples[at + 1] : (voice.loop ? samples[0] : 0.0f);
        const float value = samples[at] + (after - samples[at]) * fraction;
        if (left != targetLeft) left = GlideTowards(left, targetLeft, glideStep_);
        if (right != targetRight) right = GlideTowards(right, targetRight, glideStep_);
        if (voice.paused && left == 0 && right == 0) break;
        out[2 * frame] += value * left;
        out[2 * frame + 1] += value * right;
        position += step;
    }
    playing.position = position;
    playing.gainLeft = left;
    playing.gainRight = right;
}

void VoiceMixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    TakeSubmitted();
    for (Playing& playing : playing_) MixOne(playing, out, frames);
    // Many loud voices at once must not wrap around in the device's integer samples.
    for (float* sample = out; sample != out + 2 * static_cast<size_t>(frames); ++sample)
        *sample = std::clamp(*sample, -1.0f, 1.0f);
    std::erase_if(playing_, [](const Playing& p) {
        const bool silent = p.gainLeft == 0 && p.gainRight == 0;
        const bool ended = !p.voice.loop && p.voice.sound &&
                           p.position >= static_cast<double>(p.voice.sound->samples.size());
        return p.leaving && (silent || ended || p.voice.paused || !p.voice.sound);
    });
}
