// A ball of `radius` around the collider's center.
#pragma once

#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

  protected:
    ShapeKey shapeKey() const override { return {radius, 0, 0, 0}; }
    btCollisionShape* CreateShape(const Vec3& scale) const override;
};
