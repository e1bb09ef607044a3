// A named sound. Clips live in one registry for the whole process, so a
// pointer to a clip stays valid however many scenes come and go.
//
// Headless, a clip is a name and a length. Where sound is heard, a sound
// maker (installed once) gives each clip its samples as it is declared; the
// clip's length is then the sound's own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/Sound.h"

class AudioClip {
  public:
    // The samples for a clip name and the length it was declared with; null
    // for a name it has no sound for.
    using SoundMaker = std::function<SoundPtr(const std::string& name, float lengthSeconds)>;

    // The first Get of a name fixes its length; later calls return the same clip.
    // After Engine::Reset the next Get fixes the length anew (same pointer), so
    // each run declares its own clips.
    static const AudioClip* Get(const std::string& name, float lengthSeconds = 1.0f);
    // Also gives every clip declared so far its sound. An empty maker takes the sounds away.
    static void SetSoundMaker(SoundMaker maker);
    // The clips declared since the last Engine::Reset, by name.
    static std::vector<const AudioClip*> Declared();

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    // Null while no maker is installed or it had nothing for this name.
    const SoundPtr& sound() const { return sound_; }

  private:
    friend class ClipRegistry;
    explicit AudioClip(std::string name) : name_(std::move(name)) {}
    void MakeSound(const SoundMaker& maker);

    std::string name_;
    float length_ = 1.0f;
    float declaredLength_ = 1.0f;
    bool lengthFixed_ = false;
    SoundPtr sound_;
    float soundMadeFor_ = 0;  // the declared length sound_ was made for
};
