// The look of the whole scene: fog and sky. They belong to the scene, so every
// scene unload puts them back to the defaults (no fog, no skybox) and the next
// scene sets its own.
#pragma once

#include <memory>

#include "platform/Math.h"
#include "platform/render/Material.h"

class RenderSettings {
  public:
    static bool fog();
    static void SetFog(bool on);
    static float fogDensity();
    static void SetFogDensity(float density);  // 0 or more
    static Color fogColor();
    static void SetFogColor(Color color);
    static std::shared_ptr<Material> skybox();
    static void SetSkybox(std::shared_ptr<Material> skybox);
    static void Reset();
};
