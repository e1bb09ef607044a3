// The world view's frame worked out on the CPU, ready for the GPU: which
// meshes are in sight (inside the view and the draw distance) and in what
// order, which of them cast into the sun's shadow map, how the scene is lit
// (sun, ambient from the sky, a lightning flash, wet or snowy ground), and the
// vertices of the particles and of the lamps' glow. No graphics calls, so the
// whole per-frame cost of choosing what to draw is tested and measured headless.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/Math.h"
#include "platform/render/RenderQuality.h"
#include "platform/view/SceneDrawList.h"
#include "platform/view/ViewCamera.h"

struct EffectVertex {
    Vec3 position;
    Vec2 uv;  // -1..1 across a glow, from its middle
    Color color;
};

struct WorldFrame {
    glm::mat4 viewProjection{1};
    Vec3 eye{0};

    // Opaque meshes nearest first (their hidden pixels are then never shaded), then
    // see-through ones farthest first.
    std::vector<const DrawMesh*> opaque;
    std::vector<const DrawMesh*> blended;
    // Into the sun's shadow map: what never moves (the same while shadowKey is),
    // and what may move, drawn every frame.
    std::vector<const DrawMesh*> staticCasters, movingCasters;
    uint64_t shadowKey = 0;

    bool sun = false;
    Vec3 sunDirection{0, -1, 0};  // the way the light travels
    Color sunColor{0, 0, 0, 1};
    glm::mat4 shadowViewProjection{1};
    int shadowMapSize = 0;  // 0: no shadows this frame
    Color skyAmbient, groundAmbient;
    float flash = 0;     // the lightning's brightness this frame, 0 when none
    float wet = 0;       // 0..1, rain darkens and shines the streets
    float snow = 0;      // 0..1, snow whitens what faces up
    float darkness = 0;  // 0 in daylight .. 1 at night: how strongly lamps glow
    Color sky, horizon;

    std::vector<EffectVertex> particles;  // triangles, blended
    std::vector<EffectVertex> glows;      // triangles, added to the light

    static WorldFrame Plan(const SceneDrawList& list, const ViewPose& view, float aspect,
                           const RenderQuality& quality, float time);
};
