// The pause panel's music volume slider: its knob stands at the music's
// volume whatever set it last (the MUSIC toggle, a cut-scene), and moving
// it sets the volume.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class AudioSource;
class Slider;

class MusicVolumeKnob : public Component {
  public:
    // Ties `slider` (on this object) to `music`.
    void Bind(Slider& slider, AudioSource& music);
    void Update() override;

  private:
    Ref<Slider> slider_;
    Ref<AudioSource> music_;
};
