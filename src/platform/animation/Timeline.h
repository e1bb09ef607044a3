// A cut-scene: a span of game time with signals along it. It plays when its
// object is enabled, advances with scaled game time, fires each signal once
// per play as the time passes it, fires the end signals at `duration` and
// stops there, holding time() at the end. Deactivating stops it; the next
// activation plays from 0.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Component.h"

class Timeline : public Component {
  public:
    float duration = 1;
    bool playOnEnable = true;

    void AddSignal(float atSeconds, std::function<void()> signal);
    void AddEndSignal(std::function<void()> signal);

    void Play();  // from 0, also when already playing
    void Stop();  // back to 0, no end signals
    float time() const;
    bool isPlaying() const { return playing_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    struct Signal {
        int64_t at;
        std::function<void()> fire;
        bool fired = false;
    };
    int64_t EndTicks() const;
    // False when a signal stopped or restarted the play.
    bool FireSignalsUpToNow(uint64_t play);
    void Finish();

    std::vector<Signal> signals_;
    std::vector<std::function<void()>> endSignals_;
    int64_t time_ = 0;
    bool playing_ = false;
    uint64_t play_ = 0;  // bumped by each Play and Stop
};
