#include "platform/view/WorldFrame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleEffect.h"
#include "platform/view/Occluders.h"
#include "platform/view/SkyCells.h"

namespace {
// The still things' shadow map is a square this many metres from its middle
// to its sides. When all that casts into it fits, it lies over all of it and
// is drawn once; otherwise it follows the view in steps, keeping at least
// kShadowReach round the viewed place, and is drawn again on each step.
constexpr float kShadowHalfSide = 112;
constexpr float kShadowReach = 45;
constexpr float kShadowStep = 96;
static_assert(kShadowReach + kShadowStep / 2 < kShadowHalfSide);
// Moving things this near the viewed place cast their shadows flat.
constexpr float kFlatShadowReach = 60;
// Moving things' shadows lie on this plane: just above the pavements, which
// stand 0.15 m over the road, so a walker's shadow is not hidden under the one
// it stands on.
constexpr float kFlatShadowHeight = 0.17f;
// A sun lower than this over the horizon would stretch the flat shadows out of sight.
constexpr float kLowestSun = 0.25f;
constexpr float kRainBox = 22, kRainHeight = 16, kRainSpeed = 14, kRainLength = 0.7f, kRainWidth = 0.035f;
constexpr float kSnowBox = 20, kSnowHeight = 14, kSnowSpeed = 1.3f, kSnowSize = 0.09f;
constexpr float kGravity = 9.81f;
// A mesh no taller than this, lying no higher, is part of the ground: nothing
// stands behind it, so it is drawn after all that stands on it, and the
// pixels they hide are never shaded. Among such meshes the higher come
// first, so a street's paint hides the road below it.
constexpr float kFlatOnTheGround = 0.3f;
// Past this many fog lengths (the fog keeps exp(-n*n) of a colour) what is
// left of a thing is under half a step of 255: drawing it changes no pixel.
constexpr float kFoggedOut = 2.5f;
// The solid boxes nearest the eye in the view that hide what is behind them:
// down a street the first blocks on both sides hide nearly all there is.
constexpr size_t kOccluders = 16;

float Hash(uint32_t n) {
    n = (n << 13U) ^ n;
    n = n * (n * n * 15731U + 789221U) + 1376312589U;
    return static_cast<float>(n & 0x7fffffffU) / static_cast<float>(0x7fffffff);
}

float Luminance(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

Color Scale(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

using Planes = std::array<glm::vec4, 6>;

Planes FrustumPlanes(const glm::mat4& m) {
    Planes planes;
    for (int i = 0; i < 3; ++i) {
        planes[i * 2] = glm::vec4(m[0][3] + m[0][i], m[1][3] + m[1][i], m[2][3] + m[2][i], m[3][3] + m[3][i]);
        planes[i * 2 + 1] =
            glm::vec4(m[0][3] - m[0][i], m[1][3] - m[1][i], m[2][3] - m[2][i], m[3][3] - m[3][i]);
    }
    for (auto& p : planes) p /= glm::length(Vec3(p));
    return planes;
}

bool SphereInside(const Planes& planes, const Vec3& centre, float radius) {
    for (const auto& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

struct Sphere {
    Vec3 centre;
    float radius;
};

struct Box {
    Vec3 low, high;
    bool Flat() const { return high.y < kFlatOnTheGround && high.y - low.y < kFlatOnTheGround; }
};

// The world's upright box round a mesh's own box: its middle carried over,
// and along each world axis the reach of its turned and scaled half sides.
Box WorldBox(const DrawMesh& draw) {
    const Vec3 low = draw.mesh->boundsLow(), high = draw.mesh->boundsHigh();
    const Vec3 middle = Vec3(draw.model * glm::vec4((low + high) * 0.5f, 1));
    const Vec3 half = (high - low) * 0.5f;
    Vec3 reach(0);
    for (int axis = 0; axis < 3; ++axis) reach += glm::abs(Vec3(draw.model[axis])) * half[axis];
    return {middle - reach, middle + reach};
}

// The middle of the still things' shadow map: over all that casts into it when
// that fits, else the step nearest the viewed place.
Vec3 ShadowCentre(const std::vector<Box>& boxes, const SceneDrawList& list, const Vec3& target) {
    Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (size_t i = 0; i < boxes.size(); ++i) {
        const DrawMesh& draw = list.meshes[i];
        if (!draw.isStatic || !draw.castShadows || boxes[i].Flat()) continue;
        low = glm::min(low, boxes[i].low);
        high = glm::max(high, boxes[i].high);
    }
    if (high.x >= low.x && high.x - low.x <= 2 * kShadowHalfSide && high.z - low.z <= 2 * kShadowHalfSide)
        return {(low.x + high.x) / 2, 0, (low.z + high.z) / 2};
    return {std::round(target.x / kShadowStep) * kShadowStep, 0, std::round(target.z / kShadowStep) * kShadowStep};
}

// A solid box of a mesh turned only by quarter turns stays a box in the world: the one round it.
bool SolidInWorld(const DrawMesh& draw, Box& world) {
    if (!glm::all(glm::greaterThan(draw.solidHigh, draw.solidLow))) return false;
    for (int axis = 0; axis < 3; ++axis) {
        const Vec3 column = glm::abs(Vec3(draw.model[axis]));
        const float largest = std::max({column.x, column.y, column.z});
        if (column.x + column.y + column.z > largest * 1.0001f) return false;
    }
    const Vec3 a = Vec3(draw.model * glm::vec4(draw.solidLow, 1)), b = Vec3(draw.model * glm::vec4(draw.solidHigh, 1));
    world = {glm::min(a, b), glm::max(a, b)};
    return true;
}

// The boxes that hide things this frame: solid ones in sight, nearest first.
Occluders SolidsInSight(const SceneDrawList& list, const Planes& planes, const Vec3& eye, float reach) {
    struct Solid {
        float nearest;
        Box box;
        int owner;
    };
    std::vector<Solid> inSight;
    for (size_t i = 0; i < list.meshes.size(); ++i) {
        Box box;
        if (!SolidInWorld(list.meshes[i], box)) continue;
        const Vec3 middle = (box.low + box.high) * 0.5f;
        const float radius = glm::length(box.high - middle);
        const float nearest = glm::length(middle - eye) - radius;
        if (nearest > reach || !SphereInside(planes, middle, radius)) continue;
        inSight.push_back({nearest, box, static_cast<int>(i)});
    }
    const size_t kept = std::min(inSight.size(), kOccluders);
    std::partial_sort(inSight.begin(), inSight.begin() + static_cast<std::ptrdiff_t>(kept), inSight.end(),
                      [](const Solid& a, const Solid& b) { return a.nearest < b.nearest; });
    Occluders occluders(eye);
    for (size_t k = 0; k < kept; ++k) occluders.Add(inSight[k].box.low, inSight[k].box.high, inSight[k].owner);
    return occluders;
}

// Where a moving thing's flat shadow may lie: its box pressed along the sunlight onto the street.
Box FlatShadowBox(const WorldFrame& frame, const Box& box) {
    Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 at(corner & 1 ? box.high.x : box.low.x, corner & 2 ? box.high.y : box.low.y,
                      corner & 4 ? box.high.z : box.low.z);
        const Vec3 flat = Vec3(frame.flatten * glm::vec4(at, 1));
        low = glm::min(low, flat);
        high = glm::max(high, flat);
    }
    return {low - Vec3(0, 0.05f, 0), high + Vec3(0, 0.05f, 0)};
}

Sphere WorldBounds(const DrawMesh& draw) {
    const Vec3 centre = Vec3(draw.model * glm::vec4(draw.mesh->boundsCentre(), 1));
    const float scale = std::max({glm::length(Vec3(draw.model[0])), glm::length(Vec3(draw.model[1])),
                                  glm::length(Vec3(draw.model[2]))});
    return {centre, draw.mesh->boundsRadius() * scale};
}

// A square facing the eye, as two triangles.
void Billboard(std::vector<EffectVertex>& out, const Vec3& centre, const Vec3& right, const Vec3& up,
               const Color& color) {
    const EffectVertex a{centre - right - up, {-1, -1}, color}, b{centre + right - up, {1, -1}, color},
        c{centre + right + up, {1, 1}, color}, d{centre - right + up, {-1, 1}, color};
    out.insert(out.end(), {a, b, c, a, c, d});
}

void FlatDisc(std::vector<EffectVertex>& out, const Vec3& centre, const Vec3& along, const Vec3& across,
              const Color& color) {
    Billboard(out, centre, across, along, color);
}

// Wraps a world coordinate into a box that follows the viewer, so showers stay put as the view moves.
float Wrap(float value, float low, float size) {
    const float t = std::fmod(value - low, size);
    return low + (t < 0 ? t + size : t);
}

struct Axes {
    Vec3 right, up;
};

void AddShower(const DrawParticles& p, const Vec3& around, const Axes& view, float share, float time,
               std::vector<EffectVertex>& out) {
    const bool rain = p.look == ParticleLook::Rain;
    const float box = rain ? kRainBox : kSnowBox, height = rain ? kRainHeight : kSnowHeight;
    const int count = static_cast<int>(static_cast<float>(p.count) * share);
    const Color color = p.color;
    // Rain streaks hang straight down and turn only about the vertical, to face the eye.
    Vec3 side = view.right;
    side.y = 0;
    side = glm::length(side) > 1e-4f ? glm::normalize(side) : kRight;
    for (int i = 0; i < count; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 3U;
        const float fall = rain ? kRainSpeed * (0.85f + 0.3f * Hash(seed + 2)) : kSnowSpeed;
        float x = Wrap(Hash(seed) * 2 * box * 7, around.x - box, 2 * box);
        float z = Wrap(Hash(seed + 1) * 2 * box * 7, around.z - box, 2 * box);
        const float y = around.y - 2 + Wrap(Hash(seed + 2) * height - fall * time, 0, height);
        if (rain) {
            const Vec3 top(x, y, z);
            const Vec3 half = side * kRainWidth;
            const EffectVertex a{top - half - Vec3(0, kRainLength, 0), {0, -1}, color},
                b{top + half - Vec3(0, kRainLength, 0), {0, -1}, color}, c{top + half, {0, 1}, color},
                d{top - half, {0, 1}, color};
            out.insert(out.end(), {a, b, c, a, c, d});
        } else {
            x += 0.4f * std::sin(time * 0.9f + static_cast<float>(i));
            z += 0.4f * std::cos(time * 0.7f + static_cast<float>(i) * 1.3f);
            Billboard(out, {x, y, z}, view.right * kSnowSize, view.up * kSnowSize, color);
        }
    }
}

void AddBurst(const DrawParticles& p, const Vec3& origin, const Axes& view, float share,
              std::vector<EffectVertex>& out) {
    static constexpr std::array<Color, 5> kConfetti = {
        {{1, 0.25f, 0.3f, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}, {0.4f, 1, 0.4f, 1}, {0.9f, 0.4f, 1, 1}}};
    const int count = std::max(1, static_cast<int>(static_cast<float>(p.count) * share));
    // A lasting sparkle (a stop's marker) bursts again and again.
    constexpr float kRepeat = 1.5f;
    const bool lasting = p.duration > 4 * kRepeat;
    const float t = lasting ? std::fmod(p.elapsed, kRepeat) : p.elapsed;
    const float life = lasting ? kRepeat : std::max(p.duration, 0.1f);
    const float fade = std::clamp(1 - t / life, 0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 5U + 17U;
        const float angle = Hash(seed) * 6.2832f;
        const float outward = p.radius * (0.4f + 0.6f * Hash(seed + 1));
        const float lift = p.look == ParticleLook::Confetti ? 7 + 4 * Hash(seed + 2) : 3 + 3 * Hash(seed + 2);
        // Confetti drifts down slowly once thrown up; sparks and coins fall under full gravity.
        const float g = p.look == ParticleLook::Confetti ? 2.5f : kGravity;
        Vec3 at = origin + Vec3(std::cos(angle), 0, std::sin(angle)) * outward * std::min(t * 1.5f, 1.0f);
        at.y += std::max(lift * t - 0.5f * g * t * t, -origin.y + 0.05f);
        Color color = p.color;
        float size = 0.12f;
        if (p.look == ParticleLook::Confetti) {
            color = kConfetti[i % kConfetti.size()];
            size = 0.14f + 0.06f * std::sin(t * 8 + static_cast<float>(i));
        } else if (p.look == ParticleLook::Coins) {
            color = {1, 0.82f, 0.2f, 1};
            size = 0.2f * std::abs(std::cos(t * 6 + static_cast<float>(i)));
        }
        color.a *= p.look == ParticleLook::Confetti ? std::min(1.0f, fade * 3) : fade;
        Billboard(out, at, view.right * size, view.up * size, color);
    }
}

void AddGlow(const DrawLight& light, const Axes& view, float darkness, std::vector<EffectVertex>& out) {
    const float strength = darkness * std::min(light.intensity, 3.0f);
    if (strength <= 0.01f) return;
    const Color halo = Scale(light.color, 0.55f * strength);
    const float haloSize = 0.25f + 0.04f * light.range;
    Billboard(out, light.position, view.right * haloSize, view.up * haloSize, halo);
    // The pool of light on the road: under a lamp, ahead of a headlight.
    Vec3 ground = light.position;
    ground.y = 0.06f;
    Vec3 along(0, 0, 1), across(1, 0, 0);
    float reach = light.range * 0.45f;
    if (light.type == LightType::Spot) {
        Vec3 flat = light.direction;
        flat.y = 0;
        if (glm::length(flat) > 1e-3f) {
            along = glm::normalize(flat);
            across = glm::cross(kUp, along);
        }
        ground += along * light.range * 0.5f;
        FlatDisc(out, ground, along * light.range * 0.5f, across * light.range * 0.25f,
                 Scale(light.color, 0.35f * strength));
        return;
    }
    FlatDisc(out, ground, along * reach, across * reach, Scale(light.color, 0.3f * strength));
}
bool InShadowSquare(const Box& box, const Vec3& centre) {
    return box.high.x > centre.x - kShadowHalfSide && box.low.x < centre.x + kShadowHalfSide &&
           box.high.z > centre.z - kShadowHalfSide && box.low.z < centre.z + kShadowHalfSide;
}

// Moving things' shadows are pressed along the sunlight onto a plane just
// above the pavements and darken what is there by the shade's share.
void FlattenAlongTheSun(WorldFrame& frame) {
    const Vec3 ray = frame.sunDirection.y < -kLowestSun
                         ? frame.sunDirection
                         : glm::normalize(Vec3(frame.sunDirection.x, -kLowestSun, frame.sunDirection.z));
    // x' = x - ray.x / ray.y * (y - h), y' = h, z' likewise; glm's matrices are column by column.
    frame.flatten = glm::mat4(1);
    frame.flatten[1] = glm::vec4(-ray.x / ray.y, 0, -ray.z / ray.y, 0);
    frame.flatten[3] =
        glm::vec4(ray.x / ray.y * kFlatShadowHeight, kFlatShadowHeight, ray.z / ray.y * kFlatShadowHeight, 1);
    // An upward face in sunlight takes the sky's light and the sun's; in the shade only the sky's.
    const float sunOnTop = std::max(-frame.sunDirection.y, 0.0f);
    auto shade = [&](float sky, float sun) { return (sky + frame.flash) / (sky + frame.flash + sun * sunOnTop); };
    frame.flatShade = {shade(frame.skyAmbient.r, frame.sunColor.r), shade(frame.skyAmbient.g, frame.sunColor.g),
                       shade(frame.skyAmbient.b, frame.sunColor.b), 1};
}

// Near the viewed place, and pressed flat it may lie in sight: a sphere round
// a thing flattens to within the sphere round its flattened middle that is
// wider by how far the sunlight slants.
bool FlatShadowInSight(const WorldFrame& frame, const Planes& planes, const Vec3& target, const Sphere& bounds) {
    const Vec3 apart = bounds.centre - target;
    if (glm::length(Vec3(apart.x, 0, apart.z)) > kFlatShadowReach + bounds.radius) return false;
    const Vec3 flat = Vec3(frame.flatten * glm::vec4(bounds.centre, 1));
    const glm::vec4 slant = frame.flatten[1];
    return SphereInside(planes, flat, bounds.radius * std::sqrt(1 + slant.x * slant.x + slant.z * slant.z));
}
// Far ahead at the eye's own height, level: the horizon, as near as the eye can tell.
float HorizonHeight(const glm::mat4& viewProjection, const ViewPose& view) {
    Vec3 ahead = view.target - view.eye;
    ahead.y = 0;
    if (glm::length(ahead) < 1e-3f) return view.target.y < view.eye.y ? 2.0f : -2.0f;
    const glm::vec4 clip = viewProjection * glm::vec4(view.eye + glm::normalize(ahead) * 1e4f, 1);
    return clip.y / clip.w;
}
}  // namespace

Color WorldFrame::Horizon(const SceneDrawList& list) {
    return list.fog && list.fogDensity > 0 ? list.fogColor : Mix(list.sky, Colors::White, 0.45f);
}

WorldFrame WorldFrame::Plan(const SceneDrawList& list, const ViewPose& view, float aspect,
                            const RenderQuality& quality, float time) {
    WorldFrame frame;
    frame.viewProjection = ViewCamera::ViewProjection(view, aspect);
    frame.eye = view.eye;

    // The sun is the first shining directional light that casts shadows; other
    // directional lights (the lightning) flash the whole scene.
    for (const DrawLight& light : list.lights) {
        if (light.type != LightType::Directional) continue;
        if (light.shadows && !frame.sun) {
            frame.sun = true;
            frame.sunDirection = glm::length(light.direction) > 1e-4f ? glm::normalize(light.direction) : -kUp;
            frame.sunColor = Scale(light.color, light.intensity);
        } else if (!light.shadows) {
            frame.flash += light.intensity * 0.25f;
        }
    }
    for (const DrawParticles& p : list.particles) {
        if (p.look == ParticleLook::Rain) frame.wet = 1;
        if (p.look == ParticleLook::Snow) frame.snow = 1;
    }
    frame.sky = list.sky;
    frame.horizon = Horizon(list);
    frame.horizonHeight = HorizonHeight(frame.viewProjection, view);
    const float skyLight = Luminance(list.sky);
    frame.darkness = frame.sun ? 0.0f : std::clamp(1.2f - skyLight * 2.2f, 0.0f, 1.0f);
    // Under the sun the sky adds a bluish fill; without it the sky's own light is all there is.
    frame.skyAmbient = frame.sun ? Scale(Mix(list.sky, Colors::White, 0.35f), 0.5f)
                                 : Mix(Scale(list.sky, 1.5f), Color{0.03f, 0.03f, 0.05f, 1}, 0.3f);
    frame.groundAmbient = Scale(frame.skyAmbient, 0.55f);

    const bool shadows = frame.sun && quality.shadowMapSize > 0;
    std::vector<Box> boxes;
    boxes.reserve(list.meshes.size());
    for (const DrawMesh& draw : list.meshes) boxes.push_back(WorldBox(draw));
    const Vec3 shadowCentre = shadows ? ShadowCentre(boxes, list, view.target) : Vec3(0);
    if (shadows) FlattenAlongTheSun(frame);
    const Planes planes = FrustumPlanes(frame.viewProjection);
    const float fogged = list.fog && list.fogDensity > 0 ? kFoggedOut / list.fogDensity : quality.drawDistance;
    const float reach = std::min(quality.drawDistance, fogged);
    const Occluders occluders = SolidsInSight(list, planes, view.eye, reach);
    // Each far mesh's simpler look, drawn in its place; reserved whole, so what points into it stays put.
    frame.simpler.reserve(list.meshes.size());
    std::vector<std::pair<float, const DrawMesh*>> near, far, ground;
    std::vector<bool> drawnAt(list.meshes.size(), false);
    for (size_t i = 0; i < list.meshes.size(); ++i) {
        const DrawMesh& draw = list.meshes[i];
        const Box& box = boxes[i];
        const Sphere bounds = WorldBounds(draw);
        const float nearest = std::max(glm::length(bounds.centre - view.eye) - bounds.radius, 0.0f);
        // The player is never hidden: where a wall stands in front of it, it shows faintly through.
        const int self = static_cast<int>(i);
        auto hidden = [&](const Box& b) { return !draw.player && occluders.Hide(b.low, b.high, self); };
        // The flat ground's shadow would fall on itself: only what stands casts.
        if (shadows && draw.castShadows && draw.isStatic && !box.Flat() && InShadowSquare(box, shadowCentre))
            frame.staticCasters.push_back(&draw);
        const bool castsFlat = shadows && draw.castShadows && !draw.isStatic &&
                               FlatShadowInSight(frame, planes, view.target, bounds) &&
                               !hidden(FlatShadowBox(frame, box));
        const bool drawn = nearest <= reach && SphereInside(planes, bounds.centre, bounds.radius) && !hidden(box);
        if (!castsFlat && !drawn) continue;
        const DrawMesh* look = &draw;
        if (draw.farMesh && nearest > quality.detailDistance) {
            frame.simpler.push_back(draw);
            frame.simpler.back().mesh = draw.farMesh;
            look = &frame.simpler.back();
        }
        if (castsFlat) frame.movingCasters.push_back(look);
        if (!drawn) continue;
        drawnAt[i] = true;
        if (draw.material->color.a < 1)
            far.push_back({nearest, look});
        else if (box.Flat())
            ground.push_back({box.high.y, look});
        else
            near.push_back({nearest, look});
    }
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::sort(far.begin(), far.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::sort(ground.begin(), ground.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [d, draw] : near) frame.opaque.push_back(draw);
    frame.groundFrom = frame.opaque.size();
    for (const auto& [top, draw] : ground) frame.opaque.push_back(draw);
    for (const auto& [d, draw] : far) frame.blended.push_back(draw);
    // Only the walls drawn this frame cover the sky behind them.
    std::vector<SolidBox> drawnSolids;
    for (const Occluders::Solid& solid : occluders.solids())
        if (drawnAt[static_cast<size_t>(solid.owner)]) drawnSolids.push_back({solid.low, solid.high});
    frame.skyCells = SkyCells(frame.viewProjection, frame.horizonHeight, drawnSolids);

    if (shadows) {
        frame.shadowMapSize = quality.shadowMapSize;
        const Vec3 centre = shadowCentre;
        const Vec3 toSun = -frame.sunDirection;
        const Vec3 up = std::abs(toSun.y) > 0.99f ? kForward : kUp;
        const glm::mat4 look = glm::lookAt(centre + toSun * 120.0f, centre, up);
        frame.shadowViewProjection =
            glm::ortho(-kShadowHalfSide, kShadowHalfSide, -kShadowHalfSide, kShadowHalfSide, 1.0f, 300.0f) * look;
        // Whatever changes the map of the still things: its place, the sun, its size, what is in it.
        uint64_t key = std::hash<float>{}(centre.x) ^ (std::hash<float>{}(centre.z) << 1U);
        key ^= std::hash<float>{}(frame.sunDirection.x * 3 + frame.sunDirection.y * 5 + frame.sunDirection.z * 7) << 2U;
        key ^= static_cast<uint64_t>(frame.shadowMapSize) << 40U;
        for (const DrawMesh* caster : frame.staticCasters) key = key * 1099511628211ULL ^ caster->mesh->id();
        frame.shadowKey = key;
    }

    // The eye's own axes, to face particles and glows at it.
    const glm::mat4 view3 = glm::lookAt(view.eye, view.target, kUp);
    const Axes axes{Vec3(view3[0][0], view3[1][0], view3[2][0]), Vec3(view3[0][1], view3[1][1], view3[2][1])};
    for (const DrawParticles& p : list.particles) {
        if (p.look == ParticleLook::Rain || p.look == ParticleLook::Snow)
            AddShower(p, view.target, axes, quality.particleShare, time, frame.particles);
        else
            AddBurst(p, p.aroundView ? view.target + Vec3(0, 1, 0) : p.position, axes, quality.particleShare,
                     frame.particles);
    }
    for (const DrawLight& light : list.lights) {
        if (light.type == LightType::Directional) continue;
        // A glow is not fogged: a lamp shows from afar through fog that hides its post.
        if (glm::length(light.position - view.eye) > quality.drawDistance) continue;
        AddGlow(light, axes, std::max(frame.darkness, frame.wet * 0.5f), frame.glows);
    }
    return frame;
}
