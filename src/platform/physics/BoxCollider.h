// A box of `size` around the collider's center.
#pragma once

#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};

  protected:
    ShapeKey shapeKey() const override { return {size.x, size.y, size.z, 0}; }
    btCollisionShape* CreateShape(const Vec3& scale) const override;
};
