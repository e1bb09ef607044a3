/*
 * Owns the tween states and moves them forward by whole ticks once a frame. A tween ends by having
 * `over` set, and Sweep erases it later; while BeforeUpdate walks the list Sweep does nothing, so
 * a callback may kill tweens without shifting the indices in use.
 */
#include "platform/animation/TweenRunner.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

TweenRunner::TweenRunner() { Engine::Get().AddSystem(this); }

TweenRunner& TweenRunner::Get() {
    static TweenRunner runner;
    return runner;
}

uint64_t TweenRunner::Add(std::unique_ptr<TweenState> tween) {
    tween->id = nextId_++;
    tweens_.push_back(std::move(tween));
    return tweens_.back()->id;
}

TweenState* TweenRunner::Find(uint64_t id) {
    // The binary search needs ascending ids, which holds because Add appends and erasing keeps the
    // order.
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                               [](const std::unique_ptr<TweenState>& t, uint64_t id) { return t->id < id; });
    if (it == tweens_.end() || (*it)->id != id || (*it)->over || !(*it)->target) return nullptr;
    return it->get();
}

size_t TweenRunner::activeCount() const {
    return std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->over && t->target; });
}

void TweenRunner::BeforeUpdate(float dt) {
    int64_t ticks = Time::ToTicks(dt);
    updating_ = true;
    // By index over what existed at the start: callbacks may start new tweens,
    // which move from the next frame.
    for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
        // This reference survives callbacks that add tweens: the vector may reallocate, but each
        // state stays at its own address.
        TweenState& tween = *tweens_[i];
        if (tween.over) continue;
        if (!tween.target) {
            tween.over = true;
            continue;
        }
        // While game time stands still `begin` is not called either, so the start value is read
        // once time moves.
        if (ticks <= 0) continue;
        if (!tween.apply) tween.apply = tween.begin();
        Advance(tween, ticks);
    }
    updating_ = false;
    Sweep();
}

void TweenRunner::Advance(TweenState& tween, int64_t ticks) {
    tween.elapsed += ticks;
    const int64_t leg = tween.durationTicks;
    // A leg of no length has to leave here, before the divisions below.
    if (leg <= 0 || (tween.loops > 0 && tween.elapsed >= leg * tween.loops)) {
        Finish(tween);
        return;
    }
    float progress = static_cast<float>(tween.elapsed % leg) / static_cast<float>(leg);
    // With a leg of 100 ticks and 130 elapsed, progress is 0.3 in the second leg, so Yoyo eases
    // 0.7 instead.
    bool backward = tween.loopType == LoopType::Yoyo && (tween.elapsed / leg) % 2 == 1;
    tween.apply(EaseAt(tween.ease, backward ? 1 - progress : progress));
}

void TweenRunner::Finish(TweenState& tween) {
    // An even number of Yoyo legs, such as 2, finishes on the start value.
    bool endsBack = tween.loopType == LoopType::Yoyo && tween.loops > 0 && tween.loops % 2 == 0;
    tween.apply(endsBack ? 0.0f : 1.0f);
    tween.over = true;
    if (tween.loops < 0) {
        Log::Warning("Tween: an endless loop of no length, stopped");
        return;
    }
    // The target is checked again because applying the last value may have destroyed it.
    if (tween.onComplete && tween.target) tween.onComplete();
}

void TweenRunner::Sweep() {
    if (updating_) return;
    std::erase_if(tweens_, [](const auto& t) { return t->over; });
}

void TweenRunner::SceneUnloaded() {
    KillWhere([](const TweenState& t) { return !t.target || !t.holder; });
}

void TweenRunner::EngineReset() { tweens_.clear(); }
