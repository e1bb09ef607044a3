/*
 * Keeps one AudioClip per name in a process-wide registry and gives each its length and, when a
 * maker is installed, its samples. Get declares a clip and makes its sound at once; SetSoundMaker
 * does the same for clips already declared. An engine reset only lifts the fixed length, so clips
 * and their sounds remain for the next declaration.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <map>
#include <memory>

#include "platform/Engine.h"
#include "platform/EngineSystem.h"
#include "platform/Log.h"

namespace {
constexpr float kDefaultLength = 1.0f;
}  // namespace

class ClipRegistry : public EngineSystem {
  public:
    static ClipRegistry& Get() {
        static ClipRegistry registry;
        return registry;
    }
    std::map<std::string, std::unique_ptr<AudioClip>> clips;
    AudioClip::SoundMaker maker;

    void EngineReset() override {
        for (auto& [name, clip] : clips) clip->lengthFixed_ = false;
    }

  private:
    ClipRegistry() { Engine::Get().AddSystem(this); }
};

void AudioClip::MakeSound(const SoundMaker& maker) {
    // Starts from the declared length, so a clip whose sound was taken away or could not be made
    // does not keep an older sound's length.
    length_ = declaredLength_;
    if (!maker) {
        sound_.reset();
        return;
    }
    // A clip declared again with the same length keeps the sound it has: making one can take a while.
    if (!sound_ || soundMadeFor_ != declaredLength_) {
        // A null result is not remembered as made, so the maker is asked again the next time this
        // runs.
        sound_ = maker(name_, declaredLength_);
        soundMadeFor_ = declaredLength_;
    }
    if (sound_ && sound_->seconds() > 0) length_ = sound_->seconds();
}

const AudioClip* AudioClip::Get(const std::string& name, float lengthSeconds) {
    if (name.empty()) Log::Warning("AudioClip: a clip without a name");
    ClipRegistry& registry = ClipRegistry::Get();
    auto& slot = registry.clips[name];
    if (!slot) slot.reset(new AudioClip(name));
    // On later calls lengthSeconds is ignored, even when it differs.
    if (!slot->lengthFixed_) {
        slot->lengthFixed_ = true;
        slot->declaredLength_ = lengthSeconds;
        if (!std::isfinite(lengthSeconds) || lengthSeconds <= 0) {
            Log::Error("AudioClip '" + name + "': length must be positive, using 1 s");
            slot->declaredLength_ = kDefaultLength;
        }
        slot->MakeSound(registry.maker);
    }
    return slot.get();
}

void AudioClip::SetSoundMaker(SoundMaker maker) {
    ClipRegistry& registry = ClipRegistry::Get();
    registry.maker = std::move(maker);
    // Clips left from an earlier run get theirs when they are declared again.
    for (auto& [name, clip] : registry.clips)
        if (clip->lengthFixed_) clip->MakeSound(registry.maker);
}

std::vector<const AudioClip*> AudioClip::Declared() {
    std::vector<const AudioClip*> declared;
    // The map is ordered by name, and so is the result.
    for (const auto& [name, clip] : ClipRegistry::Get().clips)
        if (clip->lengthFixed_) declared.push_back(clip.get());
    return declared;
}
