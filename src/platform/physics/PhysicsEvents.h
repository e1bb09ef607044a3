// Turns what Bullet found in a step into trigger enter/exit and contact enter
// events. Overlaps and touches are kept per pair of colliders and compared with
// the step before, so a crossing gives exactly one enter and one exit. A
// collider that leaves the world is forgotten without an exit: its pairs are
// dropped, and an overlap that is still there when it comes back is a new enter.
// Platform sources only.
#pragma once

#include <vector>

#include "platform/Object.h"
#include "platform/physics/Collision.h"

class btDiscreteDynamicsWorld;
class Collider;

class PhysicsEvents {
  public:
    void Collect(btDiscreteDynamicsWorld& world, const std::vector<Collider*>& colliders);
    // Calls the components; they may move, deactivate or destroy anything meanwhile.
    void Dispatch();
    void Forget(const Collider& collider);

  private:
    struct Pair {
        Collider* a;
        Collider* b;
    };
    struct TriggerEvent {
        Ref<Collider> trigger, other;
        bool enter;
    };
    struct ContactEvent {
        Ref<Collider> a, b;
        Vec3 velocityA, velocityB;
        std::vector<ContactPoint> pointsTowardsA;
    };

    void CollectTriggers(btDiscreteDynamicsWorld& world, const std::vector<Collider*>& colliders);
    void CollectContacts(btDiscreteDynamicsWorld& world);
    static Vec3 ImpactVelocity(const Collider& collider);

    std::vector<Pair> triggerPairs_, contactPairs_;  // sorted
    std::vector<TriggerEvent> triggerEvents_;
    std::vector<ContactEvent> contactEvents_;
};
