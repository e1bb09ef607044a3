#include "platform/desktop/WorldRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"
#include "platform/desktop/GlProgram.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/view/ShapePalette.h"
#include "platform/view/SkyCells.h"
#include "platform/view/TopsFirst.h"
#include "platform/view/WorldFrame.h"

namespace {
constexpr float kStreetWidth = 10;
constexpr float kHiddenPlayerAlpha = 0.45f;
constexpr float kStreetLift = 0.03f;
constexpr float kGroundHalfSize = 1500;
// Meshes and textures no frame has drawn for this long are given back to the driver.
constexpr int kIdleFramesBeforeRelease = 600;
// Where the ground's light map is worked out: on the pavements' tops, where the walls stand
// and their shadows' edges start, lifted as far as a lit face looks itself up in the shadow
// map. The road below reads the same ray a little higher up, where nothing low stands.
constexpr float kGroundLightHeight = 0.15f + 0.18f;
constexpr int kShadowUnit = 1, kLightMapUnit = 2;

// Everything that is the same across a face is lit once a corner: the sun's
// light and the sky's ambient light (between the ground's and the sky's
// colour by how a surface faces), a lightning flash over everything, the
// weather (wet surfaces darker with the sky shining in them at a glancing
// look, snow lying on what faces up) and the fog, which thickens with the
// square of the distance the way the scene settings mean it. The fog is laid
// over the light at the corners already, with what the surface gives off
// itself, so each pixel only reads its picture and the shadow map and reads
// no setting at all: to llvmpipe a setting read per pixel costs more than a
// value handed down from the corners. A software renderer shades a million
// pixels a frame, so this is where the frame's time goes.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
uniform vec4 uColor;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uFlash;
uniform float uWet;
uniform float uSnow;
uniform vec3 uEye;
uniform float uFogDensity;
uniform vec3 uFogColor;
uniform vec3 uEmissive;
out vec2 vUv;
out vec3 vShaded;
out vec3 vSunlit;
out vec3 vAdded;
out float vAlpha;
out vec3 vShadow;
out float vSnow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    float up = max(n.y, 0.0);
    vUv = aUv * uUvScale + uUvOffset;
    vec4 tint = aColor * uColor;
    vSnow = uSnow * smoothstep(0.7, 0.95, up) * 0.75;
    // Snow lies white whatever the colour below it.
    tint.rgb = mix(tint.rgb, vec3(1.0), vSnow) * (1.0 - uWet * 0.35 * up);
    vAlpha = tint.a;
    vec3 toEye = uEye - world.xyz;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + vec3(uFlash);
    ambient += uWet * up * pow(1.0 - max(dot(normalize(toEye), n), 0.0), 4.0) * uSkyAmbient * 0.7;
    float d = length(toEye) * uFogDensity;
    float clear = clamp(exp(-d * d), 0.0, 1.0);
    vShaded = tint.rgb * ambient * clear;
    vSunlit = tint.rgb * uSunColor * max(dot(n, uToSun), 0.0) * clear;
    vAdded = uEmissive * clear + uFogColor * (1.0 - clear);
    // Looked up a little off the surface, so a face does not shadow itself.
    vShadow = (uShadowMatrix * vec4(world.xyz + n * 0.18, 1.0)).xyz * 0.5 + 0.5 - vec3(0.0, 0.0, 0.0005);
    gl_Position = uViewProjection * world;
}
)";

// How much of the sun reaches a pixel. Outside the shadow map it reads as lit.
const char* kSunlitByShadowMap = R"(#version 330 core
in vec3 vShadow;
uniform sampler2DShadow uSunlight;
float Sunlit() { return texture(uSunlight, vShadow); }
)";

// The flat ground's light was worked out once for the still city, where the
// sun's ray through each of the shadow map's texels meets the ground: one
// byte read, where the map's depth compare costs most of a picture read.
const char* kSunlitByLightMap = R"(#version 330 core
in vec3 vShadow;
uniform sampler2D uSunlight;
float Sunlit() { return texture(uSunlight, vShadow.xy).r; }
)";

// With no shadows drawn the sun reaches everything; with no sun its share is
// nothing, and the sun's term and what it reads drop out of the program.
const char* kSunlitEverywhere = R"(#version 330 core
float Sunlit() { return 1.0; }
)";
const char* kSunlitNowhere = R"(#version 330 core
float Sunlit() { return 0.0; }
)";

// This one is for what is see-through or snowed on: it carries their share
// of see-through and snow to each pixel.
const char* kLitFragment = R"(
in vec2 vUv;
in vec3 vShaded;
in vec3 vSunlit;
in vec3 vAdded;
in float vAlpha;
in float vSnow;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    vec4 picture = texture(uTexture, vUv);
    vec3 base = mix(picture.rgb, vec3(0.93, 0.95, 0.98), vSnow);
    outColor = vec4(base * (vShaded + vSunlit * Sunlit()) + vAdded, picture.a * vAlpha);
}
)";

// The same light for what is opaque in dry weather, most of the picture: each
// value fewer that a pixel carries and works on is time saved on every pixel.
const char* kSolidFragment = R"(
in vec2 vUv;
in vec3 vShaded;
in vec3 vSunlit;
in vec3 vAdded;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = vec4(texture(uTexture, vUv).rgb * (vShaded + vSunlit * Sunlit()) + vAdded, 1.0);
}
)";

// A moving thing's shadow: its mesh pressed flat onto the street, darkening
// what is there already by the shade's share. Where a still thing's shadow
// lies already (the ground's light map says so), or the fog hides the
// street, it darkens nothing more.
const char* kFlatShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uFlatModel;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uEye;
uniform float uFogDensity;
out vec3 vShadow;
out float vClear;
void main() {
    vec4 world = uFlatModel * vec4(aPosition, 1.0);
    vShadow = (uShadowMatrix * world).xyz * 0.5 + 0.5;
    float d = length(uEye - world.xyz) * uFogDensity;
    vClear = clamp(exp(-d * d), 0.0, 1.0);
    gl_Position = uViewProjection * world;
}
)";

const char* kFlatShadowFragment = R"(#version 330 core
in vec3 vShadow;
in float vClear;
uniform sampler2D uLightMap;
uniform vec3 uShade;
out vec4 outColor;
void main() {
    outColor = vec4(mix(vec3(1.0), uShade, vClear * texture(uLightMap, vShadow.xy).r), 1.0);
}
)";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModel;
void main() { gl_Position = uLightModel * vec4(aPosition, 1.0); }
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The ground's light map: one square over the whole map, each corner put on
// the ground's plane along the sun's ray, and looked up in the shadow map
// just as a lit pixel of the ground looks itself up (off the surface by the
// same lift, pressed by the same bias). The map's matrix keeps straight
// lines straight, so the corners' depths hold across the square.
const char* kLightMapVertex = R"(#version 330 core
uniform mat4 uInverseShadowMatrix;
uniform float uGroundHeight;
out vec3 vShadow;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vec3 nearest = (uInverseShadowMatrix * vec4(corner, -1.0, 1.0)).xyz;
    vec3 farthest = (uInverseShadowMatrix * vec4(corner, 1.0, 1.0)).xyz;
    float fall = nearest.y - farthest.y;
    float share = abs(fall) > 1e-6 ? (nearest.y - uGroundHeight) / fall : 0.0;
    vec4 position = vec4(corner, share * 2.0 - 1.0, 1.0);
    vShadow = position.xyz * 0.5 + 0.5 - vec3(0.0, 0.0, 0.0005);
    gl_Position = position;
}
)";

const char* kLightMapFragment = R"(#version 330 core
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
out vec4 outColor;
void main() { outColor = vec4(texture(uShadowMap, vShadow)); }
)";

// A grid over the whole screen, its colour worked out at each corner from the
// way it looks: the sky changes slowly enough across the screen for that, and
// a software renderer then shades the open sky for the price of a copy. Only
// the stars of a clear night need each pixel.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uFlash;
uniform int uColumns;
uniform int uRows;
out vec3 vRay;
out vec3 vColor;
void main() {
    int columns = uColumns + 1;
    vec2 cell = vec2(float(gl_VertexID % columns) / float(uColumns), float(gl_VertexID / columns) / float(uRows));
    vec2 corner = cell * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(corner, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    vec3 ray = normalize(vRay);
    float height = clamp(ray.y, 0.0, 1.0);
    vec3 color = mix(uHorizon, uSky, pow(height, 0.6));
    color += uSunColor * pow(max(dot(ray, uToSun), 0.0), 12.0) * 0.25;
    vColor = color + vec3(uFlash * 0.6);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor, 1.0); }
)";

// A program of its own: a software renderer works through both sides of a branch, so a
// sky without stars would pay for them on every pixel.
const char* kStarrySkyFragment = R"(#version 330 core
in vec3 vRay;
in vec3 vColor;
uniform float uStars;
out vec4 outColor;
void main() {
    vec3 ray = normalize(vRay);
    vec3 cell = floor(ray * 180.0);
    float spark = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    outColor = vec4(vColor + vec3(step(0.997, spark) * uStars * step(0.05, ray.y)), 1.0);
}
)";

const char* kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Particles are round-edged and blended. Glows, a program of their own as the sky's stars
// are, fall off from their middle and add to the light.
const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.7, 1.0, length(vUv)))); }
)";

const char* kGlowFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    float fall = max(1.0 - length(vUv), 0.0);
    outColor = vec4(vColor.rgb * fall * fall, 1.0);
}
)";

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Color color;
};


// A mesh on the GPU: interleaved vertices and 32-bit indices.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
    int64_t lastFrame = 0;

    void Create() {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
    }
    void Upload(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices, GLenum usage) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     usage);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), usage);
        count = static_cast<GLsizei>(indices.size());
    }
    void Upload(const Mesh& mesh, GLenum usage) {
        std::vector<Vertex> vertices(mesh.vertexCount());
        for (size_t i = 0; i < vertices.size(); ++i)
            vertices[i] = {mesh.positions[i], mesh.normals[i], mesh.uvs[i], mesh.colors[i]};
        Upload(vertices, TopsFirst(mesh), usage);
    }
    void Draw() const {
        if (count == 0) return;
        glBindVertexArray(vao);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    }
    void Destroy() {
        if (ebo) glDeleteBuffers(1, &ebo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        vao = vbo = ebo = 0;
    }
};

struct GpuTexture {
    GLuint name = 0;
    int64_t lastFrame = 0;
};

// The particle and glow vertices of one frame.
struct EffectBuffer {
    GLuint vao = 0, vbo = 0;
    void Create() {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                              reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                              reinterpret_cast<void*>(offsetof(EffectVertex, color)));
    }
    void Draw(const std::vector<EffectVertex>& vertices) const {
        if (vertices.empty()) return;
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    }
    void Destroy() {
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
};

std::vector<Vertex> Vertices(const MeshCollider& mesh, std::vector<uint32_t>& indices) {
    std::vector<Vertex> out;
    const auto& points = mesh.vertices();
    const auto& source = mesh.indices();
    auto bad = [&](int index) { return index < 0 || static_cast<size_t>(index) >= points.size(); };
    for (size_t i = 0; i + 2 < source.size(); i += 3) {
        if (bad(source[i]) || bad(source[i + 1]) || bad(source[i + 2])) continue;
        const Vec3 &a = points[source[i]], &b = points[source[i + 1]], &c = points[source[i + 2]];
        Vec3 n = glm::cross(b - a, c - a);
        n = glm::length(n) > 1e-8f ? glm::normalize(n) : Vec3(0, 1, 0);
        // Either winding faces the sky for a road: light both sides alike.
        if (n.y < 0) n = -n;
        for (const Vec3& p : {a, b, c}) {
            indices.push_back(static_cast<uint32_t>(out.size()));
            out.push_back({p, n, {0, 0}, Colors::White});
        }
    }
    return out;
}

// A flat strip of `width` along the ground through `points`, a square at each joint;
// the texture runs along it from 0 at the first point to 1 at the last.
void AddRibbon(Mesh& out, const std::vector<Vec3>& points, float width) {
    float total = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) total += glm::length(points[i + 1] - points[i]);
    MeshBuilder ribbon;
    float along = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec3 step = points[i + 1] - points[i];
        const float length = glm::length(step);
        step.y = 0;
        if (glm::length(step) < 1e-4f) continue;
        const Vec3 side = glm::normalize(glm::cross(kUp, step)) * (width / 2);
        const float u0 = total > 0 ? along / total : 0, u1 = total > 0 ? (along + length) / total : 1;
        ribbon.Quad(points[i] - side, points[i + 1] - side, points[i + 1] + side, points[i] + side, kUp, {u0, 0},
                    {u1, 1});
        along += length;
    }
    if (!ribbon.mesh().indices.empty()) {
        for (const Vec3& p : points) {
            const Vec3 x(width / 2, 0, 0), z(0, 0, width / 2);
            ribbon.Quad(p - x - z, p + x - z, p + x + z, p - x + z, kUp, {0, 0}, {0, 1});
        }
    }
    MeshBuilder joined;
    joined.Append(out).Append(ribbon.mesh());
    out = joined.mesh();
}

glm::mat3 NormalMatrix(const glm::mat4& model) { return glm::transpose(glm::inverse(glm::mat3(model))); }

// Where a lit pixel's share of the sun comes from.
enum Sunlight { kByShadowMap, kByLightMap, kEverywhere, kNowhere, kSunlights };

struct SunlightSource {
    const char* source;  // defines Sunlit()
    int unit;            // the texture unit of the map it reads
};
const SunlightSource kSunlightSources[kSunlights] = {
    {kSunlitByShadowMap, kShadowUnit}, {kSunlitByLightMap, kLightMapUnit}, {kSunlitEverywhere, 0}, {kSunlitNowhere, 0}};

// A program of the lit meshes, with where its settings go.
struct LitProgram {
    GLuint program = 0;
    int sunlightUnit = 0;  // the texture unit of the map Sunlit() reads
    struct {
        GLint model, normalMatrix, viewProjection, shadowMatrix, uvScale, uvOffset, texture, sunlight, color,
            emissive, toSun, sunColor, skyAmbient, groundAmbient, flash, wet, snow, eye, fogColor, fogDensity;
    } u{};

    // `fragment` calls Sunlit(), which `sunlight` defines.
    bool Link(const SunlightSource& sunlight, const char* fragment) {
        sunlightUnit = sunlight.unit;
        const std::string source = std::string(sunlight.source) + fragment;
        program = LinkProgram("World view", kLitVertex, source.c_str());
        auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
        u = {at("uModel"),    at("uNormalMatrix"), at("uViewProjection"), at("uShadowMatrix"), at("uUvScale"),
             at("uUvOffset"), at("uTexture"),      at("uSunlight"),             at("uColor"),        at("uEmissive"),
             at("uToSun"),    at("uSunColor"),     at("uSkyAmbient"),     at("uGroundAmbient"), at("uFlash"),
             at("uWet"),      at("uSnow"),         at("uEye"),            at("uFogColor"),     at("uFogDensity")};
        return program != 0;
    }
};
// A program of the sky grid, with where its settings go.
struct SkyProgram {
    GLuint program = 0;
    struct {
        GLint inverse, sky, horizon, toSun, sunColor, flash, columns, rows, stars;
    } u{};

    bool Link(const char* fragment) {
        program = LinkProgram("World view", kSkyVertex, fragment);
        auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
        u = {at("uInverseViewProjection"), at("uSky"),     at("uHorizon"), at("uToSun"), at("uSunColor"),
             at("uFlash"),                 at("uColumns"), at("uRows"),    at("uStars")};
        return program != 0;
    }
};
}  // namespace

struct WorldRenderer::Impl {
    // For each way of reading the sun: `full` draws what is see-through, and everything in
    // snow; `solid` the rest.
    struct LitPair {
        LitProgram full, solid;
    };
    std::array<LitPair, kSunlights> lits;
    // This frame's, for what stands and for the flat ground, which reads its light map.
    Sunlight standing = kNowhere, lying = kNowhere;
    const LitProgram* lit = &lits[kNowhere].solid;  // the one in use
    bool snowing = false;
    SkyProgram sky, starrySky;
    GLuint depth = 0, flat = 0, particles = 0, glows = 0, lightBake = 0;
    GLint depthLightModel = -1;
    GLint flatModel = -1, flatViewProjection = -1, flatShadowMatrix = -1, flatEye = -1, flatFogDensity = -1,
          flatLightMap = -1, flatShade = -1;
    GLint bakeInverse = -1, bakeGroundHeight = -1, bakeShadowMap = -1;
    GLint particleViewProjection = -1, glowViewProjection = -1;
    // The corners come from the vertex number; only the indices of the cells drawn this frame are stored.
    GLuint skyGrid = 0, skyIndices = 0;
    std::vector<uint32_t> skyCorners;
    GLuint white = 0;
    GLuint shadowFramebuffer = 0, shadowTexture = 0;
    GLuint lightFramebuffer = 0, lightTexture = 0;  // one byte a texel: the flat ground's sunlight
    uint64_t shadowKey = 0;
    int shadowSize = 0;
    GpuMesh cube, sphere, tube, ground, streets, ribbons, collider;
    EffectBuffer effectBuffer;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    WorldRenderer::Uploads uploads;
    int64_t frame = 0;
    bool smooth = true;

    void UseLit(bool seeThrough) { Use(lits[standing], seeThrough); }
    void UseGround() { Use(lits[lying], false); }
    void Use(const LitPair& pair, bool seeThrough) {
        lit = seeThrough || snowing ? &pair.full : &pair.solid;
        glUseProgram(lit->program);
    }

    void SetModel(const glm::mat4& model) const {
        glUniformMatrix4fv(lit->u.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(lit->u.normalMatrix, 1, GL_FALSE, glm::value_ptr(NormalMatrix(model)));
    }

    void SetSurface(const Color& color, const Color& emissive, GLuint texture, Vec2 scale, Vec2 offset) const {
        glUniform4f(lit->u.color, color.r, color.g, color.b, color.a);
        glUniform3f(lit->u.emissive, emissive.r, emissive.g, emissive.b);
        glUniform2f(lit->u.uvScale, scale.x, scale.y);
        glUniform2f(lit->u.uvOffset, offset.x, offset.y);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }

    void SetMaterial(const Material& material) {
        SetSurface(material.color, material.emissive, TextureOf(material.mainTexture.get()),
                   material.mainTextureScale, material.mainTextureOffset);
    }

    GLuint TextureOf(const Texture* texture) {
        if (!texture) return white;
        GpuTexture& gpu = textures[texture->id()];
        gpu.lastFrame = frame;
        if (gpu.name) return gpu.name;
        ++uploads.textures;
        glGenTextures(1, &gpu.name);
        glBindTexture(GL_TEXTURE_2D, gpu.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        SetPictureFilter(smooth);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return gpu.name;
    }

    const GpuMesh& MeshOf(const Mesh& mesh) {
        GpuMesh& gpu = meshes[mesh.id()];
        gpu.lastFrame = frame;
        if (!gpu.vao) {
            ++uploads.meshes;
            gpu.Create();
            gpu.Upload(mesh, GL_STATIC_DRAW);
            gpu.version = mesh.version();
        } else if (gpu.version != mesh.version()) {
            ++uploads.meshes;
            gpu.Upload(mesh, GL_STATIC_DRAW);
            gpu.version = mesh.version();
        }
        return gpu;
    }

    void ReleaseIdle() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastFrame > kIdleFramesBeforeRelease) {
                it->second.Destroy();
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (frame - it->second.lastFrame > kIdleFramesBeforeRelease) {
                glDeleteTextures(1, &it->second.name);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Pictures read the nearest texel (of their mipmap level, far off), or blend four. Close up,
    // where a wall or the pavement fills much of the view, blending is the frame's costliest read.
    static void SetPictureFilter(bool smoothly) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        smoothly ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smoothly ? GL_LINEAR : GL_NEAREST);
    }
    // Linear filtering with the compare mode gives a soft edge of four taps for one look-up.
    static void SetShadowFilter(bool smoothly) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smoothly ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smoothly ? GL_LINEAR : GL_NEAREST);
    }

    // Every picture and the shadow map follow the quality's filtering once it changes.
    void EnsureFiltering(bool wanted) {
        if (wanted == smooth) return;
        smooth = wanted;
        for (auto& [id, texture] : textures) {
            glBindTexture(GL_TEXTURE_2D, texture.name);
            SetPictureFilter(smooth);
        }
        for (GLuint map : {shadowTexture, lightTexture}) {
            if (!map) continue;
            glBindTexture(GL_TEXTURE_2D, map);
            SetShadowFilter(smooth);
        }
    }

    // A depth texture of `size` a side, with a framebuffer that draws into it.
    static void MakeDepthTarget(int size, GLuint& framebuffer, GLuint& texture) {
        if (texture) glDeleteTextures(1, &texture);
        if (!framebuffer) glGenFramebuffers(1, &framebuffer);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        SetShadowFilter(true);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const float farthest[4] = {1, 1, 1, 1};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // A one-byte texture of `size` a side, lit past its edges, with a framebuffer that draws into it.
    static void MakeLightTarget(int size, GLuint& framebuffer, GLuint& texture) {
        if (texture) glDeleteTextures(1, &texture);
        if (!framebuffer) glGenFramebuffers(1, &framebuffer);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const float lit[4] = {1, 1, 1, 1};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, lit);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void EnsureShadowMap(int size) {
        if (size == shadowSize) return;
        MakeDepthTarget(size, shadowFramebuffer, shadowTexture);
        SetShadowFilter(smooth);
        MakeLightTarget(size, lightFramebuffer, lightTexture);
        SetShadowFilter(smooth);
        shadowSize = size;
        shadowKey = 0;
    }

    // Each texel's compare done once, at its middle, with the map's own filter: read back
    // through the same filter, the ground's light is the one the map would give it.
    void BakeGroundLight(const WorldFrame& plan) {
        glBindFramebuffer(GL_FRAMEBUFFER, lightFramebuffer);
        glUseProgram(lightBake);
        const glm::mat4 inverse = glm::inverse(plan.shadowViewProjection);
        glUniformMatrix4fv(bakeInverse, 1, GL_FALSE, glm::value_ptr(inverse));
        glUniform1f(bakeGroundHeight, kGroundLightHeight);
        glUniform1i(bakeShadowMap, kShadowUnit);
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glActiveTexture(GL_TEXTURE0 + kLightMapUnit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(skyGrid);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glEnable(GL_DEPTH_TEST);
    }

    void DrawCasters(const WorldFrame& plan, const std::vector<const DrawMesh*>& casters) {
        for (const DrawMesh* draw : casters) {
            const glm::mat4 m = plan.shadowViewProjection * draw->model;
            glUniformMatrix4fv(depthLightModel, 1, GL_FALSE, glm::value_ptr(m));
            MeshOf(*draw->mesh).Draw();
        }
    }

    // Only when the map's key changes: a frame that draws it is a frame of two passes.
    void DrawShadows(const WorldFrame& plan) {
        EnsureShadowMap(plan.shadowMapSize);
        if (plan.shadowKey == shadowKey) return;
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The map must not stay bound for sampling while it is drawn into.
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        glViewport(0, 0, shadowSize, shadowSize);
        glUseProgram(depth);
        // Back faces into the map: the lit front faces then never shadow themselves.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(plan, plan.staticCasters);
        shadowKey = plan.shadowKey;
        glDisable(GL_POLYGON_OFFSET_FILL);
        glCullFace(GL_BACK);
        BakeGroundLight(plan);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }

    // The lit programs take the frame's light, view and fog; the solid one is left in use.
    void SetScene(const WorldFrame& plan, const SceneDrawList& list) {
        const bool shadows = plan.shadowMapSize > 0;
        standing = shadows ? kByShadowMap : plan.sun ? kEverywhere : kNowhere;
        lying = shadows ? kByLightMap : standing;
        if (shadows) {
            glActiveTexture(GL_TEXTURE0 + kShadowUnit);
            glBindTexture(GL_TEXTURE_2D, shadowTexture);
            glActiveTexture(GL_TEXTURE0 + kLightMapUnit);
            glBindTexture(GL_TEXTURE_2D, lightTexture);
            glActiveTexture(GL_TEXTURE0);
        }
        snowing = plan.snow > 0;
        for (const LitProgram* program :
             {&lits[standing].full, &lits[standing].solid, &lits[lying].full, &lits[lying].solid}) {
            const auto& u = program->u;
            glUseProgram(program->program);
            glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(plan.viewProjection));
            glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(plan.shadowViewProjection));
            glUniform1i(u.texture, 0);
            glUniform1i(u.sunlight, program->sunlightUnit);
            const Vec3 toSun = -plan.sunDirection;
            glUniform3f(u.toSun, toSun.x, toSun.y, toSun.z);
            const Color sun = plan.sun ? plan.sunColor : Color{0, 0, 0, 1};
            glUniform3f(u.sunColor, sun.r, sun.g, sun.b);
            glUniform3f(u.skyAmbient, plan.skyAmbient.r, plan.skyAmbient.g, plan.skyAmbient.b);
            glUniform3f(u.groundAmbient, plan.groundAmbient.r, plan.groundAmbient.g, plan.groundAmbient.b);
            glUniform1f(u.flash, plan.flash);
            glUniform1f(u.wet, plan.wet);
            glUniform1f(u.snow, plan.snow);
            glUniform3f(u.eye, plan.eye.x, plan.eye.y, plan.eye.z);
            const Color fog = plan.horizon;
            glUniform3f(u.fogColor, fog.r, fog.g, fog.b);
            glUniform1f(u.fogDensity, list.fog ? list.fogDensity : 0.0f);
        }
        UseLit(false);
    }

    // Only the player's meshes, or only the rest.
    void DrawMeshes(std::span<const DrawMesh* const> draws, bool player) {
        const Material* current = nullptr;
        for (const DrawMesh* draw : draws) {
            if (draw->player != player) continue;
            if (draw->material != current) {
                SetMaterial(*draw->material);
                current = draw->material;
            }
            SetModel(draw->model);
            MeshOf(*draw->mesh).Draw();
        }
    }

    void DrawCollider(const DrawShape& shape) {
        SetSurface(shape.color, {0, 0, 0, 1}, white, {1, 1}, {0, 0});
        switch (shape.kind) {
            case ShapeKind::Box:
                SetModel(shape.model);
                cube.Draw();
                break;
            case ShapeKind::Sphere:
                SetModel(shape.model);
                sphere.Draw();
                break;
            case ShapeKind::Capsule:
                for (float end : {-shape.capsuleHalfLength, shape.capsuleHalfLength}) {
                    SetModel(glm::translate(shape.model, Vec3(0, end, 0)));
                    sphere.Draw();
                }
                SetModel(glm::scale(shape.model, Vec3(1, std::max(shape.capsuleHalfLength, 1e-3f), 1)));
                tube.Draw();
                break;
            case ShapeKind::Mesh: {
                SetModel(shape.model);
                std::vector<uint32_t> indices;
                const std::vector<Vertex> vertices = Vertices(*shape.mesh, indices);
                collider.Upload(vertices, indices, GL_STREAM_DRAW);
                glDisable(GL_CULL_FACE);
                collider.Draw();
                glEnable(GL_CULL_FACE);
                break;
            }
        }
    }

    void DrawPlainGround(const SceneDrawList& list, const ViewPose& view) {
        SetModel(glm::translate(glm::mat4(1), Vec3(view.target.x, -0.02f, view.target.z)));
        SetSurface(ShapePalette::kGround, {0, 0, 0, 1}, white, {1, 1}, {0, 0});
        ground.Draw();
        Mesh strips;
        for (const DrawStreet& street : list.streets)
            AddRibbon(strips, {street.from + Vec3(0, kStreetLift, 0), street.to + Vec3(0, kStreetLift, 0)},
                      kStreetWidth);
        streets.Upload(strips, GL_STREAM_DRAW);
        SetModel(glm::mat4(1));
        SetSurface(ShapePalette::kRoad, {0, 0, 0, 1}, white, {1, 1}, {0, 0});
        streets.Draw();
    }

    void DrawSky(const WorldFrame& plan) {
        if (plan.skyCells.empty()) return;
        const float stars = plan.darkness > 0.6f && plan.wet == 0 ? plan.darkness : 0.0f;
        const SkyProgram& program = stars > 0 ? starrySky : sky;
        const auto& u = program.u;
        glUseProgram(program.program);
        const glm::mat4 inverse = glm::inverse(plan.viewProjection);
        glUniformMatrix4fv(u.inverse, 1, GL_FALSE, glm::value_ptr(inverse));
        glUniform3f(u.sky, plan.sky.r, plan.sky.g, plan.sky.b);
        glUniform3f(u.horizon, plan.horizon.r, plan.horizon.g, plan.horizon.b);
        const Vec3 toSun = -plan.sunDirection;
        glUniform3f(u.toSun, toSun.x, toSun.y, toSun.z);
        const Color sun = plan.sun ? plan.sunColor : Color{0, 0, 0, 1};
        glUniform3f(u.sunColor, sun.r, sun.g, sun.b);
        glUniform1f(u.stars, stars);
        glUniform1f(u.flash, plan.flash);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glUniform1i(u.columns, SkyGrid::kColumns);
        glUniform1i(u.rows, SkyGrid::kRows);
        // The driver works out every corner from the lowest one drawn to the highest: counted
        // from the lowest row drawn, the rows under it cost nothing.
        const uint32_t first = plan.skyCells.front() / SkyGrid::kColumns * (SkyGrid::kColumns + 1);
        skyCorners.clear();
        for (uint32_t cell : plan.skyCells) {
            const uint32_t row = cell / SkyGrid::kColumns, column = cell % SkyGrid::kColumns;
            const uint32_t a = row * (SkyGrid::kColumns + 1) + column - first, b = a + 1,
                           c = a + SkyGrid::kColumns + 1, d = c + 1;
            skyCorners.insert(skyCorners.end(), {a, b, d, a, d, c});
        }
        glBindVertexArray(skyGrid);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(skyCorners.size() * sizeof(uint32_t)),
                     skyCorners.data(), GL_STREAM_DRAW);
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(skyCorners.size()), GL_UNSIGNED_INT, nullptr,
                                 static_cast<GLint>(first));
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
    }

    void DrawLines(const SceneDrawList& list) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1, -1);
        glDisable(GL_CULL_FACE);
        for (const DrawLine& line : list.lines) {
            Mesh strip;
            AddRibbon(strip, line.points, line.width);
            ribbons.Upload(strip, GL_STREAM_DRAW);
            SetModel(glm::mat4(1));
            if (line.material)
                SetSurface(line.color, line.color, TextureOf(line.material->mainTexture.get()),
                           line.material->mainTextureScale, line.material->mainTextureOffset);
            else
                SetSurface(line.color, Color{line.color.r * 0.4f, line.color.g * 0.4f, line.color.b * 0.4f, 1},
                           white, {1, 1}, {0, 0});
            ribbons.Draw();
        }
        glEnable(GL_CULL_FACE);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // After everything else on the street. Each pixel is darkened once: the
    // first flat shadow there marks it in the stencil and the rest fail the
    // stencil test before they are shaded.
    void DrawFlatShadows(const WorldFrame& plan, const SceneDrawList& list) {
        if (plan.movingCasters.empty()) return;
        glUseProgram(flat);
        glUniformMatrix4fv(flatViewProjection, 1, GL_FALSE, glm::value_ptr(plan.viewProjection));
        glUniformMatrix4fv(flatShadowMatrix, 1, GL_FALSE, glm::value_ptr(plan.shadowViewProjection));
        glUniform3f(flatEye, plan.eye.x, plan.eye.y, plan.eye.z);
        glUniform1f(flatFogDensity, list.fog ? list.fogDensity : 0.0f);
        glUniform1i(flatLightMap, kLightMapUnit);
        glUniform3f(flatShade, plan.flatShade.r, plan.flatShade.g, plan.flatShade.b);
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        glDepthMask(GL_FALSE);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        // Pressed flat along the sunlight, the faces that looked at the sun still face the eye
        // above the street and cover the shadow once; the back faces, culled, cover it again.
        for (const DrawMesh* draw : plan.movingCasters) {
            const glm::mat4 m = plan.flatten * draw->model;
            glUniformMatrix4fv(flatModel, 1, GL_FALSE, glm::value_ptr(m));
            MeshOf(*draw->mesh).Draw();
        }
        glDisable(GL_STENCIL_TEST);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    void DrawEffects(const WorldFrame& plan) {
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glUseProgram(particles);
        glUniformMatrix4fv(particleViewProjection, 1, GL_FALSE, glm::value_ptr(plan.viewProjection));
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        effectBuffer.Draw(plan.particles);
        glUseProgram(glows);
        glUniformMatrix4fv(glowViewProjection, 1, GL_FALSE, glm::value_ptr(plan.viewProjection));
        glBlendFunc(GL_ONE, GL_ONE);
        effectBuffer.Draw(plan.glows);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_CULL_FACE);
    }

    // Only where something stands in front of it: the hidden part of the player, faint. Drawn
    // before the player itself, so a wheel under its own body does not count as hidden.
    void DrawHiddenPlayer(const SceneDrawList& list, const WorldFrame& plan) {
        UseLit(true);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_GREATER);
        for (const DrawShape& shape : list.shapes) {
            if (!shape.player) continue;
            DrawShape ghost = shape;
            ghost.color.a = kHiddenPlayerAlpha;
            DrawCollider(ghost);
        }
        for (const DrawMesh* draw : plan.opaque) {
            if (!draw->player) continue;
            const Color c = draw->material->color;
            SetSurface({c.r, c.g, c.b, kHiddenPlayerAlpha}, {0.15f, 0.15f, 0.15f, 1},
                       TextureOf(draw->material->mainTexture.get()), draw->material->mainTextureScale,
                       draw->material->mainTextureOffset);
            SetModel(draw->model);
            MeshOf(*draw->mesh).Draw();
        }
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        UseLit(false);
    }
};

WorldRenderer::WorldRenderer() : impl_(std::make_unique<Impl>()) {}

WorldRenderer::~WorldRenderer() {
    Impl& r = *impl_;
    for (GpuMesh* mesh : {&r.cube, &r.sphere, &r.tube, &r.ground, &r.streets, &r.ribbons, &r.collider})
        mesh->Destroy();
    for (auto& [id, mesh] : r.meshes) mesh.Destroy();
    for (auto& [id, texture] : r.textures) glDeleteTextures(1, &texture.name);
    r.effectBuffer.Destroy();
    if (r.white) glDeleteTextures(1, &r.white);
    if (r.lightTexture) glDeleteTextures(1, &r.lightTexture);
    if (r.lightFramebuffer) glDeleteFramebuffers(1, &r.lightFramebuffer);
    if (r.shadowTexture) glDeleteTextures(1, &r.shadowTexture);
    if (r.shadowFramebuffer) glDeleteFramebuffers(1, &r.shadowFramebuffer);
    if (r.skyIndices) glDeleteBuffers(1, &r.skyIndices);
    if (r.skyGrid) glDeleteVertexArrays(1, &r.skyGrid);
    for (const Impl::LitPair& pair : r.lits)
        for (GLuint program : {pair.full.program, pair.solid.program})
            if (program) glDeleteProgram(program);
    for (GLuint program : {r.depth, r.flat, r.sky.program, r.starrySky.program, r.particles, r.glows, r.lightBake})
        if (program) glDeleteProgram(program);
}

bool WorldRenderer::Init() {
    Impl& r = *impl_;
    bool lit = true;
    for (int sunlight = 0; sunlight < kSunlights; ++sunlight) {
        Impl::LitPair& pair = r.lits[sunlight];
        lit = lit && pair.full.Link(kSunlightSources[sunlight], kLitFragment) &&
              pair.solid.Link(kSunlightSources[sunlight], kSolidFragment);
    }
    r.depth = LinkProgram("World view", kDepthVertex, kDepthFragment);
    r.flat = LinkProgram("World view", kFlatShadowVertex, kFlatShadowFragment);
    r.particles = LinkProgram("World view", kEffectVertex, kParticleFragment);
    r.glows = LinkProgram("World view", kEffectVertex, kGlowFragment);
    r.lightBake = LinkProgram("World view", kLightMapVertex, kLightMapFragment);
    const bool skies = r.sky.Link(kSkyFragment) && r.starrySky.Link(kStarrySkyFragment);
    if (!lit || !skies || !r.depth || !r.flat || !r.particles || !r.glows || !r.lightBake) return false;
    GLint stencilBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                          &stencilBits);
    if (stencilBits == 0)
        Log::Warning("World view: the window has no stencil; where moving things' shadows overlap they darken twice");
    r.depthLightModel = glGetUniformLocation(r.depth, "uLightModel");
    auto flatAt = [&](const char* name) { return glGetUniformLocation(r.flat, name); };
    r.flatModel = flatAt("uFlatModel");
    r.flatViewProjection = flatAt("uViewProjection");
    r.flatShadowMatrix = flatAt("uShadowMatrix");
    r.flatEye = flatAt("uEye");
    r.flatFogDensity = flatAt("uFogDensity");
    r.flatLightMap = flatAt("uLightMap");
    r.bakeInverse = glGetUniformLocation(r.lightBake, "uInverseShadowMatrix");
    r.bakeGroundHeight = glGetUniformLocation(r.lightBake, "uGroundHeight");
    r.bakeShadowMap = glGetUniformLocation(r.lightBake, "uShadowMap");
    r.flatShade = flatAt("uShade");
    r.particleViewProjection = glGetUniformLocation(r.particles, "uViewProjection");
    r.glowViewProjection = glGetUniformLocation(r.glows, "uViewProjection");
    glGenVertexArrays(1, &r.skyGrid);
    glBindVertexArray(r.skyGrid);
    glGenBuffers(1, &r.skyIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.skyIndices);
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &r.white);
    glBindTexture(GL_TEXTURE_2D, r.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    auto create = [](GpuMesh& gpu, const Mesh& mesh) {
        gpu.Create();
        gpu.Upload(mesh, GL_STATIC_DRAW);
    };
    create(r.cube, MeshBuilder().Box({0, 0, 0}, {1, 1, 1}).mesh());
    create(r.sphere, MeshBuilder().Sphere({0, 0, 0}, 1, 20, 12).mesh());
    // The straight side of the unit capsule: radius 1, y from -1 to 1 (its ends are spheres).
    create(r.tube, MeshBuilder().Cylinder({0, -1, 0}, 1, 2, 20).mesh());
    const float g = kGroundHalfSize;
    create(r.ground, MeshBuilder().Quad({-g, 0, -g}, {g, 0, -g}, {g, 0, g}, {-g, 0, g}, kUp).mesh());
    for (GpuMesh* mesh : {&r.streets, &r.ribbons, &r.collider}) mesh->Create();
    r.effectBuffer.Create();
    return true;
}

Color WorldRenderer::Background(const SceneDrawList& list) { return WorldFrame::Horizon(list); }

WorldRenderer::Uploads WorldRenderer::uploads() const { return impl_->uploads; }

void WorldRenderer::Draw(const SceneDrawList& list, const ViewPose& view, int width, int height, float time) {
    if (width <= 0 || height <= 0) return;
    Impl& r = *impl_;
    ++r.frame;
    r.EnsureFiltering(quality.smooth);
    const WorldFrame plan = WorldFrame::Plan(list, view, static_cast<float>(width) / static_cast<float>(height),
                                             quality, time);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    if (plan.shadowMapSize > 0) r.DrawShadows(plan);

    // The view is mirrored into the game's left-handed world, which turns the outside faces clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    r.SetScene(plan, list);
    const std::span<const DrawMesh* const> opaque(plan.opaque);
    r.DrawMeshes(opaque.first(plan.groundFrom), false);
    r.UseGround();
    r.DrawMeshes(opaque.subspan(plan.groundFrom), false);
    r.UseLit(false);
    if (list.meshes.empty()) r.DrawPlainGround(list, view);
    for (const DrawShape& shape : list.shapes)
        if (!shape.translucent() && !shape.player) r.DrawCollider(shape);
    r.DrawHiddenPlayer(list, plan);
    r.DrawMeshes(plan.opaque, true);
    for (const DrawShape& shape : list.shapes)
        if (!shape.translucent() && shape.player) r.DrawCollider(shape);
    r.DrawSky(plan);

    r.UseLit(false);
    r.DrawLines(list);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    r.UseLit(true);
    r.DrawMeshes(plan.blended, false);
    r.DrawMeshes(plan.blended, true);
    std::vector<const DrawShape*> zones;
    for (const DrawShape& shape : list.shapes)
        if (shape.translucent()) zones.push_back(&shape);
    auto distance = [&](const DrawShape* s) { return glm::length(Vec3(s->model[3]) - view.eye); };
    std::sort(zones.begin(), zones.end(), [&](auto* a, auto* b) { return distance(a) > distance(b); });
    for (const DrawShape* zone : zones) r.DrawCollider(*zone);
    if (plan.shadowMapSize > 0) r.DrawFlatShadows(plan, list);
    r.DrawEffects(plan);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glUseProgram(0);
    if (r.frame % 120 == 0) r.ReleaseIdle();
}
