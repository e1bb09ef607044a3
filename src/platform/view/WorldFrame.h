// The world view's frame worked out on the CPU, ready for the GPU: which
// meshes are in sight (inside the view, the draw distance and the fog, not
// behind a solid block), in how much detail and in what order, which of them
// cast into the sun's shadow map, how the scene is lit
// (sun, ambient from the sky, a lightning flash, wet or snowy ground), and the
// vertices of the particles and of the lamps' glow. No graphics calls, so the
// whole per-frame cost of choosing what to draw is tested and measured headless.
#pragma once

#include <cstddef>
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
    WorldFrame() = default;
    // The lists below may point into `simpler`: a copy would point into the original.
    WorldFrame(const WorldFrame&) = delete;
    WorldFrame& operator=(const WorldFrame&) = delete;
    WorldFrame(WorldFrame&&) = default;
    WorldFrame& operator=(WorldFrame&&) = default;

    glm::mat4 viewProjection{1};
    Vec3 eye{0};

    // What is drawn, of the meshes that lie (some of them only partly) in the
    // view, inside the draw distance and short of where the fog hides all, and
    // not wholly behind a solid box nearer the eye; a mesh wholly beyond the
    // detail distance in its simpler look, its copy kept here.
    std::vector<DrawMesh> simpler;
    // Opaque meshes nearest first (their hidden pixels are then never shaded),
    // the flat ground under them last and highest first; then see-through ones
    // farthest first.
    std::vector<const DrawMesh*> opaque;
    size_t groundFrom = 0;  // opaque[groundFrom..] is that flat ground
    std::vector<const DrawMesh*> blended;
    // Into the sun's shadow map: what never moves and stands off the ground.
    // The map lies over all of it when it fits, so it is drawn once for a
    // city that does; it is drawn again only when shadowKey changes.
    std::vector<const DrawMesh*> staticCasters;
    uint64_t shadowKey = 0;
    // What may move, near the viewed place, casts its shadow flat onto the
    // street where it can be seen: `flatten` takes its meshes' world points
    // along the sunlight down onto a plane just above the pavements, where
    // they darken the picture by `flatShade` (the share of an upward face's
    // light that is left in the shade). Drawing them there, in the frame
    // itself, keeps llvmpipe to one pass a frame: a shadow map drawn every
    // frame made each frame wait for the one before.
    std::vector<const DrawMesh*> movingCasters;
    glm::mat4 flatten{1};
    Color flatShade{1, 1, 1, 1};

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
    // Where the horizon crosses the view, -1 at its foot to 1 at its top
    // (beyond either when out of sight): below it the ground hides the sky,
    // and what little the ground leaves open shows the horizon's colour.
    float horizonHeight = -1;
    // The cells of the sky's grid (SkyCells) that may show some sky.
    std::vector<uint32_t> skyCells;

    std::vector<EffectVertex> particles;  // triangles, blended
    std::vector<EffectVertex> glows;      // triangles, added to the light

    static WorldFrame Plan(const SceneDrawList& list, const ViewPose& view, float aspect,
                           const RenderQuality& quality, float time);
    // Where the fog meets the sky; without fog, a paler sky.
    static Color Horizon(const SceneDrawList& list);
};
