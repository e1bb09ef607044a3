// A capsule: `height` from end to end (caps included) along the local axis
// `direction`, the way a standing person or a lying pole is shaped.
#pragma once

#include "platform/physics/Collider.h"

class CapsuleCollider : public Collider {
  public:
    enum Direction { X = 0, Y = 1, Z = 2 };

    float radius = 0.5f;
    float height = 2.0f;
    int direction = Y;

  protected:
    ShapeKey shapeKey() const override { return {radius, height, static_cast<float>(direction), 0}; }
    btCollisionShape* CreateShape(const Vec3& scale) const override;
};
