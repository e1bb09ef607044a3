/*
 * Binds the slider and the music both ways: a drag writes the volume through a listener, and
 * Update copies outside changes back without notifying.
 */
#include "content/MusicVolumeKnob.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"

void MusicVolumeKnob::Bind(Slider& slider, AudioSource& music) {
    slider_ = &slider;
    music_ = &music;
    slider.SetValueWithoutNotify(music.volume);
    slider.onValueChanged.AddListener([this](float volume) {
        if (music_) music_->volume = volume;
    });
}

void MusicVolumeKnob::Update() {
    if (slider_ && music_ && slider_->value() != music_->volume) slider_->SetValueWithoutNotify(music_->volume);
}
