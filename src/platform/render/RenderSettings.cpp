/*
 * Static accessors read and write one look object, made on first use, so all callers share the
 * same fog and sky. The object adds itself to the engine's systems when it is made, and its
 * scene-unload callback goes back through Reset to restore the defaults.
 */
#include "platform/render/RenderSettings.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/EngineSystem.h"
#include "platform/Log.h"

namespace {
constexpr float kDefaultFogDensity = 0.01f;
constexpr Color kDefaultFogColor{0.5f, 0.5f, 0.5f, 1.0f};

class SceneLook : public EngineSystem {
  public:
    static SceneLook& Get() {
        static SceneLook look;
        return look;
    }
    bool fog = false;
    float fogDensity = kDefaultFogDensity;
    Color fogColor = kDefaultFogColor;
    std::shared_ptr<Material> skybox;

    void SceneUnloaded() override { RenderSettings::Reset(); }

  private:
    // This runs at the first use of a setting; before that there is nothing to put back after a
    // scene.
    SceneLook() { Engine::Get().AddSystem(this); }
};
}  // namespace

bool RenderSettings::fog() { return SceneLook::Get().fog; }
void RenderSettings::SetFog(bool on) { SceneLook::Get().fog = on; }
float RenderSettings::fogDensity() { return SceneLook::Get().fogDensity; }

void RenderSettings::SetFogDensity(float density) {
    // Checked before the store, so a NaN, infinite or negative density leaves the last accepted
    // value in force.
    CB_CHECK_OR_RETURN(std::isfinite(density) && density >= 0,
                       "RenderSettings: fog density must be 0 or more, kept as it was");
    SceneLook::Get().fogDensity = density;
}

Color RenderSettings::fogColor() { return SceneLook::Get().fogColor; }
void RenderSettings::SetFogColor(Color color) { SceneLook::Get().fogColor = color; }
std::shared_ptr<Material> RenderSettings::skybox() { return SceneLook::Get().skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> skybox) {
    SceneLook::Get().skybox = std::move(skybox);
}

void RenderSettings::Reset() {
    SceneLook& look = SceneLook::Get();
    look.fog = false;
    look.fogDensity = kDefaultFogDensity;
    look.fogColor = kDefaultFogColor;
    // This gives up only the scene's share of the material; other holders keep it alive.
    look.skybox = nullptr;
}
