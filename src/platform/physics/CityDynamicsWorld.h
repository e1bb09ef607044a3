// Bullet's world as the city needs it: its step re-boxes only the bodies the
// physics pushes about, and works out the speed of the kinematic ones alone.
// A traffic car or a fixed collider moves only when code moves it, and is
// re-boxed then (PhysicsWorld::FollowObject); Bullet would box every kinematic
// car again at each step, and look every collider of the city over for the
// bodies to box and the speeds to work out, in a big city from records long
// out of the cache.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

class CityDynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // A body is added again whenever it turns kinematic or back (PhysicsWorld::ApplyBodySettings),
    // so the list of kinematic bodies is kept as they come and go.
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

  protected:
    void updateAabbs() override;
    void saveKinematicState(btScalar timeStep) override;

  private:
    void NoteAdded(btRigidBody* body);

    std::vector<btRigidBody*> kinematic_;
    std::vector<btRigidBody*> moving_;  // kept between steps, so a step allocates nothing
};
