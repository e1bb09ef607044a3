/*
 * Sizes a Bullet sphere by the largest scale axis: radius 0.5 at scale (1, 2, 3) gives 1.5.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

btCollisionShape* SphereCollider::CreateShape(const Vec3& scale) const {
    float largest = std::max({scale.x, scale.y, scale.z});
    return new btSphereShape(std::max(std::abs(radius) * largest, 1e-3f));
}
