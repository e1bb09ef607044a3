// A named sound. Clips live in one registry for the whole process, so a
// pointer to a clip stays valid however many scenes come and go.
#pragma once

#include <string>

class AudioClip {
  public:
    // The first Get of a name fixes its length; later calls return the same clip.
    // After Engine::Reset the next Get fixes the length anew (same pointer), so
    // each run declares its own clips.
    static const AudioClip* Get(const std::string& name, float lengthSeconds = 1.0f);

    const std::string& name() const { return name_; }
    float length() const { return length_; }

  private:
    friend class ClipRegistry;
    explicit AudioClip(std::string name) : name_(std::move(name)) {}

    std::string name_;
    float length_ = 1.0f;
    bool lengthFixed_ = false;
};
