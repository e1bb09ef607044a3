/*
 * Keeps a cut-scene's clock in whole ticks and drives it from Update: the clock advances, due
 * signals fire, and once it reaches the end the end listeners are called. Play and Stop both bump
 * a play counter. Update copies that counter before firing, so it can tell when a signal has
 * stopped or replayed the scene and then leaves the new state alone.
 */
#include "platform/animation/Timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

void Timeline::AddSignal(float atSeconds, std::function<void()> signal) {
    CB_CHECK_OR_RETURN(std::isfinite(atSeconds) && atSeconds >= 0,
                       "Timeline on '" + gameObject().name + "': a signal needs a time of 0 s or later");
    CB_CHECK_OR_RETURN(signal != nullptr, "Timeline on '" + gameObject().name + "': empty signal");
    signals_.push_back({Time::ToTicks(atSeconds), std::move(signal)});
}

void Timeline::AddEndSignal(std::function<void()> signal) {
    CB_CHECK_OR_RETURN(signal != nullptr, "Timeline on '" + gameObject().name + "': empty end signal");
    endSignals_.push_back(std::move(signal));
}

void Timeline::Play() {
    if (!enabled() || !gameObject().activeInHierarchy()) {
        Log::Warning("Timeline on '" + gameObject().name + "': cannot play while disabled");
        return;
    }
    if (!std::isfinite(duration) || duration < 0)
        Log::Error("Timeline on '" + gameObject().name + "': duration must be 0 s or more, ending at once");
    ++play_;
    playing_ = true;
    time_ = 0;
    for (Signal& s : signals_) s.fired = false;
}

void Timeline::Stop() {
    ++play_;
    playing_ = false;
    time_ = 0;
}

float Timeline::time() const { return Time::ToSeconds(time_); }

// A negative, infinite or NaN duration counts as 0, so such a play ends in its first Update, after
// the signals at 0 have fired.
int64_t Timeline::EndTicks() const {
    return std::isfinite(duration) && duration > 0 ? Time::ToTicks(duration) : 0;
}

void Timeline::OnEnable() {
    if (playOnEnable) Play();
}

void Timeline::OnDisable() { Stop(); }

void Timeline::Update() {
    if (!playing_) return;
    const uint64_t play = play_;
    const int64_t end = EndTicks();
    // The cap also silences signals set past the end: with a duration of 2 s, a clock at 1.9 s and
    // a 0.5 s frame give 2 s, and a signal at 2.2 s stays unfired.
    time_ = std::min(time_ + Time::ToTicks(Time::deltaTime()), end);
    if (!FireSignalsUpToNow(play)) return;
    if (time_ >= end) Finish();
}

bool Timeline::FireSignalsUpToNow(uint64_t play) {
    // By index and one at a time: a signal may add signals, stop or replay the scene.
    for (;;) {
        int next = -1;
        for (size_t i = 0; i < signals_.size(); ++i) {
            const Signal& s = signals_[i];
            // The strict comparison lets signals with equal times fire in the order they were
            // added.
            if (!s.fired && s.at <= time_ && (next < 0 || s.at < signals_[next].at))
                next = static_cast<int>(i);
        }
        if (next < 0) return true;
        // Marked before the call, because a replay inside it clears the flags and a later mark
        // would silence this signal in the new play.
        signals_[next].fired = true;
        // Called through a copy, since a signal that adds another can make the vector reallocate
        // and destroy the function while it runs.
        auto fire = signals_[next].fire;
        fire();
        if (play_ != play) return false;
    }
}

void Timeline::Finish() {
    // Cleared before the listeners run, so that one calling Play leaves the scene playing.
    playing_ = false;
    // Every end listener hears this end, even when an earlier one replays the scene.
    auto listeners = endSignals_;
    for (auto& signal : listeners) signal();
}
