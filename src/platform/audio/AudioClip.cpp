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

    void EngineReset() override {
        for (auto& [name, clip] : clips) clip->lengthFixed_ = false;
    }

  private:
    ClipRegistry() { Engine::Get().AddSystem(this); }
};

const AudioClip* AudioClip::Get(const std::string& name, float lengthSeconds) {
    if (name.empty()) Log::Warning("AudioClip: a clip without a name");
    auto& slot = ClipRegistry::Get().clips[name];
    if (!slot) slot.reset(new AudioClip(name));
    if (!slot->lengthFixed_) {
        slot->lengthFixed_ = true;
        slot->length_ = lengthSeconds;
        if (!std::isfinite(lengthSeconds) || lengthSeconds <= 0) {
            Log::Error("AudioClip '" + name + "': length must be positive, using 1 s");
            slot->length_ = kDefaultLength;
        }
    }
    return slot.get();
}
