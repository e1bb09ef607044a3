// The reward counter on the completion panel: counts from 0 up to the reward,
// swelling at the start and shrinking back at the end, then rings a coin.
#pragma once

#include "platform/Component.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

class CashIncrementer : public Component {
  public:
    Ref<Text> cashText;
    Ref<AudioSource> coinSound;
    float targetAmount = 1000;
    float incrementDuration = 5;

    void OnEnable() override;

  private:
    Routine CountUp();
    float ScaleAt(float elapsed) const;

    float scaleDuration = 0.2f;
    float scaleAmount = 1.3f;
    bool counted = false;
};
