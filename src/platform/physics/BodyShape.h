// The shape of a body of parts: Bullet's compound of the parts' shapes, which
// also tells the box it has in the body's own space, as Bullet takes it when it
// boxes the body. A kinematic car moved by code is re-boxed from that box kept
// in its Rigidbody, without reading this shape or most of Bullet's body again:
// in a big city those are long out of the cache by the time the car moves.
#pragma once

#include <btBulletDynamicsCommon.h>

class BodyShape : public btCompoundShape {
  public:
    // Centre and half size, the margin included, in the body's space.
    void LocalBox(btVector3& center, btVector3& halfExtents) const;
};

// The box Bullet's own compound gives a body with this local box at this placement.
void BoxAt(const btTransform& placement, const btVector3& center, const btVector3& halfExtents, btVector3& min,
           btVector3& max);
