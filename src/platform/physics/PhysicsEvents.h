// Turns what Bullet found in a step into trigger enter/exit and contact enter
// events. Overlaps and touches are kept per pair of colliders and compared with
// the step before, so a crossing gives exactly one enter and one exit. A
// collider that leaves the world is forgotten without an exit: its pairs are
// dropped, and an overlap that is still there when it comes back is a new enter.
// Platform sources only.
#pragma once

#include <LinearMath/btAlignedObjectArray.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Object.h"
#include "platform/physics/Collision.h"

class btDiscreteDynamicsWorld;
class btPersistentManifold;
class Collider;
class Component;

class PhysicsEvents {
  public:
    PhysicsEvents();
    void Collect(btDiscreteDynamicsWorld& world, const std::vector<Collider*>& colliders);
    // Calls the components; they may move, deactivate or destroy anything meanwhile.
    void Dispatch();
    void Forget(const Collider& collider);

  private:
    // When each side was made, copied in as the pair is found: ordering a city's pairs reads
    // the lists alone, not every collider again.
    struct Made {
        uint32_t a, b;
    };
    struct Pair {
        Collider* a;
        Collider* b;
        Made made;
    };
    struct TriggerEvent {
        Ref<Collider> trigger, other;
        bool enter;
    };
    struct ContactEvent {
        Ref<Collider> a, b;
        Vec3 velocityA, velocityB;
        size_t firstPoint, pointCount;  // in contactPoints_, pointing towards a
    };
    struct Touch {
        Collider* a;
        Collider* b;
        Made made;
        const btPersistentManifold* manifold;
        bool swapped;
    };

    void CollectTriggers(btDiscreteDynamicsWorld& world, const std::vector<Collider*>& colliders);
    void CollectContacts(btDiscreteDynamicsWorld& world);
    static Vec3 ImpactVelocity(const Collider& collider);
    // Hooks go to the collider's own object and to the object of its body, each once.
    void Deliver(Collider& collider, const std::function<void(Component&)>& call);

    std::vector<Pair> triggerPairs_, contactPairs_;  // sorted
    std::vector<TriggerEvent> triggerEvents_;
    std::vector<ContactEvent> contactEvents_;
    std::vector<ContactPoint> contactPoints_;
    // Kept from step to step so a step allocates nothing once they have grown.
    std::vector<Pair> nowPairs_, changedPairs_;
    std::vector<Touch> touches_;
    btAlignedObjectArray<btPersistentManifold*> manifolds_;
    std::vector<TriggerEvent> dispatchingTriggers_;
    std::vector<ContactEvent> dispatchingContacts_;
    std::vector<ContactPoint> dispatchingPoints_;
    std::vector<Ref<Component>> receivers_;
    Collision collision_;
};
