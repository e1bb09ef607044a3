/*
 * Builds a Bullet capsule along the chosen axis from the scaled radius and height, falling back to
 * Y for a direction out of range.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"

btCollisionShape* CapsuleCollider::CreateShape(const Vec3& scale) const {
    int axis = direction;
    if (axis < X || axis > Z) {
        Log::Warning("Capsule on '" + gameObject().name + "' has direction " + std::to_string(direction) +
                     "; using Y");
        axis = Y;
    }
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float r = std::max(std::abs(radius) * across, 1e-3f);
    // Bullet wants the length between the cap centres: height 2 and radius 0.5 leave 1. A height
    // below the diameter leaves 0, a sphere.
    float cylinder = std::max(std::abs(height) * scale[axis] - 2 * r, 0.0f);
    switch (axis) {
        case X:
            return new btCapsuleShapeX(r, cylinder);
        case Z:
            return new btCapsuleShapeZ(r, cylinder);
        default:
            return new btCapsuleShape(r, cylinder);
    }
}
