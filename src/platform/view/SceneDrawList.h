// What the world view draws this frame, read from the live scene: a solid or
// translucent shape for every active collider, the scene's line strips, the
// shown minimap route, the streets of the road graph and the fog. Building it
// touches no graphics, so the walk is tested headless and the renderer only
// turns the list into triangles.
#pragma once

#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/Math.h"

class MeshCollider;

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
};

struct DrawStreet {
    Vec3 from, to;
};

struct SceneDrawList {
    std::vector<DrawShape> shapes;
    std::vector<DrawLine> lines;  // line strips first, the minimap route last (on top)
    std::vector<DrawStreet> streets;
    bool fog = false;
    float fogDensity = 0;
    Color fogColor;

    static SceneDrawList Collect();
};
