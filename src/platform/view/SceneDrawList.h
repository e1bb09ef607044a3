// What the world view draws this frame, read from the live scene: every
// active mesh renderer with its material, the lights, the playing particle
// effects, the scene's line strips, the shown minimap route, the sky and the
// fog. A collider is drawn as a plain shape only when nothing of its object
// (itself or below it) has a mesh, and the road graph as plain strips only
// when its object has no meshes of its own streets. Building it touches no
// graphics, so the walk is tested headless and the renderer only turns the
// list into triangles.
#pragma once

#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/Math.h"

class MeshCollider;
class Mesh;
struct Material;
enum class LightType;
enum class ParticleLook;

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

struct DrawShape {
    ShapeKind kind = ShapeKind::Box;
    // From the shape's unit space to the world. Box: the cube from -0.5 to
    // 0.5; sphere: radius 1; capsule: radius 1 along y, with `capsuleHalfLength`
    // of straight side each way from the middle; mesh: the collider's own space.
    glm::mat4 model{1};
    float capsuleHalfLength = 0;
    const MeshCollider* mesh = nullptr;
    Color color;
    // The player's own shapes show through buildings, so the rider is never lost behind a block.
    bool player = false;
    bool translucent() const { return color.a < 1; }
};

struct DrawLine {
    std::vector<Vec3> points;
    Color color;
    float width = 0.3f;  // metres across
    // Its texture runs once along the whole strip before the material's scale and offset.
    const Material* material = nullptr;
};

struct DrawStreet {
    Vec3 from, to;
};

struct DrawMesh {
    const Mesh* mesh = nullptr;
    const Mesh* farMesh = nullptr;  // fewer faces, for far off; null when it has none
    const Material* material = nullptr;  // never null: a blank material when the renderer has none
    glm::mat4 model{1};
    bool castShadows = true;
    bool player = false;  // part of something tagged "Player", shown through walls
    bool isStatic = false;
    // What it hides, in its own space: see MeshRenderer.
    Vec3 solidLow{0}, solidHigh{0};
};

struct DrawLight {
    LightType type{};
    Vec3 position{0};
    Vec3 direction{0, 0, 1};
    Color color;
    float intensity = 1;
    float range = 10;
    float spotAngle = 40;
    bool shadows = false;
};

struct DrawParticles {
    ParticleLook look{};
    Vec3 position{0};
    float elapsed = 0;   // seconds into the play
    float duration = 1;  // seconds the play lasts
    Color color;
    float radius = 1;
    int count = 0;
    bool aroundView = false;
};

struct SceneDrawList {
    std::vector<DrawMesh> meshes;
    std::vector<DrawLight> lights;
    std::vector<DrawParticles> particles;
    std::vector<DrawShape> shapes;
    std::vector<DrawLine> lines;  // line strips first, the minimap route last (on top)
    std::vector<DrawStreet> streets;
    bool fog = false;
    float fogDensity = 0;
    Color fogColor;
    // The sky overhead: the skybox material's colour, or a clear day's blue without one.
    Color sky;

    static SceneDrawList Collect();
};
