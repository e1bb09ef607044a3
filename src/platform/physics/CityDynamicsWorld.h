// Bullet's world as the city needs it: its step re-boxes only the bodies the
// physics pushes about. A traffic car or a fixed collider moves only when code
// moves it, and is re-boxed then (PhysicsWorld::FollowObject); Bullet would box
// every kinematic car again at each step, in a big city from records long out
// of the cache.
#pragma once

#include <btBulletDynamicsCommon.h>

class CityDynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override;
};
