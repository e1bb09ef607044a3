// A ray cast through Bullet's world that meets boxes, alone or as the parts of
// a body, by their faces: Bullet's own cast closes in on every shape step by
// step, which costs a car looking up the street a hundred times what the box
// needs. Other shapes are left to Bullet. Hits are Bullet's to within its
// closing-in tolerance (about a centimetre short of the face), and exact here.
// Platform sources only.
#pragma once

#include <btBulletCollisionCommon.h>

// Reports to `result` as btCollisionWorld::rayTest would: the parts of a body
// by their index in its compound, a ray that starts inside a shape meets nothing of it.
void CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result);
