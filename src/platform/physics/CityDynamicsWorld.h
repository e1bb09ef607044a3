// Bullet's world as the city needs it: its step re-boxes only the bodies the
// physics pushes about, works out the speed of the kinematic ones that code
// moved alone, and makes its islands from the bodies it moves (MovingIslands).
// A traffic car or a fixed collider moves only when code moves it, and is
// re-boxed then (PhysicsWorld::FollowObject); Bullet would box every kinematic
// car again at each step, work out the speed of every one of them, standing or
// not, and look every collider of the city over for the bodies to box, in a big
// city from records long out of the cache.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/physics/MovingIslands.h"

class CityDynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    CityDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                      btCollisionConfiguration* configuration);

    // A body is added again whenever it turns kinematic or back (PhysicsWorld::ApplyBodySettings).
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;

    // Code placed the kinematic body or set its speed: it has its speed worked out again at the next
    // step, as Bullet would, and at the one after, when it may stand again. One that nothing moved
    // keeps the speed it had: at the fixed step Bullet would work out the same again.
    void NoteMovedByCode(btRigidBody* body) { movedByCode_.push_back(body); }

  protected:
    void internalSingleStepSimulation(btScalar timeStep) override;
    void updateAabbs() override;
    void saveKinematicState(btScalar timeStep) override;

  private:
    std::vector<btRigidBody*> inMotion_;  // kept between steps, so a step allocates nothing
    MovingIslands islands_{inMotion_};
    std::vector<btRigidBody*> movedByCode_;
    std::vector<btRigidBody*> movedLastStep_;
    std::vector<btRigidBody*> toSave_;
};
