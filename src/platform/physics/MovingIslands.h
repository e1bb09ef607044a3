// Bullet's islands (the groups of touching bodies solved and put to sleep
// together), made from the bodies the physics moves alone. Bullet tags every
// object of the world twice a step to find them, the fixed colliders and
// kinematic cars of a whole city with them, and a fixed or kinematic object's
// tags stay what they are while it stays in the world: in a big city that was
// two passes over records long out of the cache. Every object is tagged the
// way Bullet does it in the step after one comes, goes or changes kind.
#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

class MovingIslands : public btSimulationIslandManager {
  public:
    // `inMotion`: the world's bodies that are neither fixed nor kinematic, in the order of the
    // world's list of objects, kept by the world for each step.
    explicit MovingIslands(const std::vector<btRigidBody*>& inMotion) : inMotion_(inMotion) {}

    // The world's objects changed: the next step tags every one of them.
    void RetagEveryObject() { retagAll_ = true; }

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

  private:
    const std::vector<btRigidBody*>& inMotion_;
    bool retagAll_ = true;
};
