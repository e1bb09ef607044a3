#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/physics/BulletMath.h"

namespace {
constexpr float kSmallest = 1e-3f;
constexpr float kMargin = 0.04f;
}  // namespace

btCollisionShape* BoxCollider::CreateShape(const Vec3& scale) const {
    Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(kSmallest));
    auto* box = new btBoxShape(ToBullet(half));
    // Bullet keeps the margin inside the box; a thin box needs a thinner one.
    box->setMargin(std::min(kMargin, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}
