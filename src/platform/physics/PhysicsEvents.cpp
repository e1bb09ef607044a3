/*
 * Reads the contact points Bullet left after a step, boils them down to sorted lists of collider
 * pairs, and turns the difference from the last step's lists into events. Collect fills the queues
 * and has to run after the step; Dispatch empties them and calls the components. The queues hold
 * Refs, so an event whose collider is gone by then is dropped, while the pair lists hold plain
 * pointers, which is why Forget must be called before a collider goes away. The working lists are
 * members, so hooks must not start another Dispatch.
 */
#include "platform/physics/PhysicsEvents.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>

#include "platform/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Bullet keeps points a little before shapes meet; closer than this counts as touching.
constexpr float kTouching = 0.01f;
// Room the step's lists start with: a city's worth of pairs, so a busier moment than any before
// does not make a step allocate.
constexpr size_t kListRoom = 256;

// Colliders are ordered by when they were made, not by where they lie in memory: the events of
// a step then come in the same order in every run, whatever the allocator did before.
uint32_t WhenMade(const Collider* collider) { return collider->handle().generation; }

// Serves Pair and Touch alike. The first collider's number decides and the second settles ties:
// (3, 9) comes before (4, 1), and (3, 2) before (3, 9).
template <class P>
bool PairLess(const P& x, const P& y) {
    if (x.made.a != y.made.a) return x.made.a < y.made.a;
    return x.made.b < y.made.b;
}

// The pairs of a step mostly come in the order of the step before: already in order, they are
// only checked.
template <class P>
void SortPairs(std::vector<P>& pairs) {
    if (!std::is_sorted(pairs.begin(), pairs.end(), PairLess<P>)) std::sort(pairs.begin(), pairs.end(), PairLess<P>);
}

// std::unique only compares neighbours, so the list must be sorted first; the same two colliders
// carry the same numbers and end up side by side.
template <class P>
bool PairEqual(const P& x, const P& y) {
    return x.a == y.a && x.b == y.b;
}

// Two colliders without a body do not share one: both lookups give null, and null has to count as
// different.
bool SharesBody(const Collider& x, const Collider& y) {
    if (&x.gameObject() == &y.gameObject()) return true;
    Rigidbody* body = PhysicsWorld::Get().AttachedBodyOf(x);
    return body && body == PhysicsWorld::Get().AttachedBodyOf(y);
}

}  // namespace

PhysicsEvents::PhysicsEvents() {
    for (std::vector<Pair>* pairs : {&triggerPairs_, &contactPairs_, &nowPairs_, &changedPairs_})
        pairs->reserve(kListRoom);
    triggerEvents_.reserve(kListRoom);
    dispatchingTriggers_.reserve(kListRoom);
    contactEvents_.reserve(kListRoom);
    dispatchingContacts_.reserve(kListRoom);
    contactPoints_.reserve(kListRoom);
    dispatchingPoints_.reserve(kListRoom);
    touches_.reserve(kListRoom);
}

// The receivers are listed before the first call, because a hook may add, remove or destroy
// components and so change the lists being walked. Each Ref is looked up again just before its
// call, so a component destroyed or switched off by an earlier hook is passed by.
void PhysicsEvents::Deliver(Collider& collider, const std::function<void(Component&)>& call) {
    GameObject* targets[2] = {&collider.gameObject(), nullptr};
    if (Rigidbody* body = PhysicsWorld::Get().AttachedBodyOf(collider);
        body && &body->gameObject() != targets[0])
        targets[1] = &body->gameObject();
    receivers_.clear();
    for (GameObject* target : targets)
        if (target)
            for (const auto& component : target->components()) receivers_.emplace_back(component.get());
    for (const Ref<Component>& ref : receivers_)
        if (Component* component = ref.get(); component && component->isActiveAndEnabled()) call(*component);
}

// A dynamic body's velocity as it was before the solver pushed it apart, a
// kinematic body's own motion, or rest.
Vec3 PhysicsEvents::ImpactVelocity(const Collider& collider) {
    Rigidbody* body = PhysicsWorld::Get().AttachedBodyOf(collider);
    if (!body) return Vec3(0);
    if (body->isKinematic) return body->velocity();
    // By now the solver has used up the closing speed: a body that ran into a wall at 10 may read
    // close to 0.
    return body->velocityBeforeStep_;
}

void PhysicsEvents::Collect(btDiscreteDynamicsWorld& world, const std::vector<Collider*>& colliders) {
    CollectTriggers(world, colliders);
    CollectContacts(world);
}

// The ghost's own pair cache only says which boxes overlap. The contact points belong to the
// algorithm stored with the same pair in the world's cache, so each candidate is looked up there;
// a pair that has no algorithm yet has no contacts to read.
void PhysicsEvents::CollectTriggers(btDiscreteDynamicsWorld& world, const std::vector<Collider*>& colliders) {
    std::vector<Pair>& now = nowPairs_;
    now.clear();
    btManifoldArray& manifolds = manifolds_;
    btOverlappingPairCache* worldPairs = world.getPairCache();
    for (Collider* trigger : colliders) {
        // Read from the collider, not its Bullet object: in a big city the fixed colliders' objects are not in the cache.
        if (!trigger->object_ || !trigger->builtAsTrigger_) continue;
        auto* ghost = static_cast<btPairCachingGhostObject*>(trigger->object_);
        btBroadphasePairArray& candidates = ghost->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < candidates.size(); ++i) {
            btBroadphasePair* pair = worldPairs->findPair(candidates[i].m_pProxy0, candidates[i].m_pProxy1);
            if (!pair || !pair->m_algorithm) continue;
            manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(manifolds);
            for (int m = 0; m < manifolds.size(); ++m) {
                const btPersistentManifold* manifold = manifolds[m];
                bool ghostFirst = manifold->getBody0() == ghost;
                const btCollisionObject* other = ghostFirst ? manifold->getBody1() : manifold->getBody0();
                for (int p = 0; p < manifold->getNumContacts(); ++p) {
                    const btManifoldPoint& point = manifold->getContactPoint(p);
                    if (point.getDistance() >= 0) continue;
                    // Looked up per point and without stopping at the first, since points of one
                    // manifold may lie on different parts of a compound; repeats go when the list
                    // is made unique.
                    Collider* hit =
                        PhysicsWorld::ColliderOf(other, ghostFirst ? point.m_index1 : point.m_index0);
                    // A zone pairs with a zone only when one of them sees zones, and that one alone is told.
                    if (hit && !SharesBody(*trigger, *hit) && (trigger->seesZones || !PhysicsWorld::IsTrigger(other)) &&
                        LayerMask::Contains(trigger->triggerLayers, hit->gameObject().layer))
                        now.push_back({trigger, hit, {WhenMade(trigger), WhenMade(hit)}});
                }
            }
        }
    }
    SortPairs(now);
    now.erase(std::unique(now.begin(), now.end(), PairEqual<Pair>), now.end());

    std::vector<Pair>& changed = changedPairs_;
    changed.clear();
    // In the new list but not the old is an enter, the other way round an exit: going from {A, B}
    // to {B, C} gives an enter for C and an exit for A. Both lists must be sorted by PairLess for
    // this.
    std::set_difference(now.begin(), now.end(), triggerPairs_.begin(), triggerPairs_.end(),
                        std::back_inserter(changed), PairLess<Pair>);
    for (const Pair& p : changed) triggerEvents_.push_back({p.a, p.b, true});
    changed.clear();
    std::set_difference(triggerPairs_.begin(), triggerPairs_.end(), now.begin(), now.end(),
                        std::back_inserter(changed), PairLess<Pair>);
    for (const Pair& p : changed) triggerEvents_.push_back({p.a, p.b, false});
    triggerPairs_.swap(now);
}

void PhysicsEvents::CollectContacts(btDiscreteDynamicsWorld& world) {
    std::vector<Touch>& touches = touches_;
    touches.clear();
    btDispatcher* dispatcher = world.getDispatcher();
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        if (PhysicsWorld::IsTrigger(manifold->getBody0()) || PhysicsWorld::IsTrigger(manifold->getBody1()))
            continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() >= kTouching) continue;
            Collider* a = PhysicsWorld::ColliderOf(manifold->getBody0(), point.m_index0);
            Collider* b = PhysicsWorld::ColliderOf(manifold->getBody1(), point.m_index1);
            if (!a || !b) break;
            const uint32_t madeA = WhenMade(a), madeB = WhenMade(b);
            // The older collider becomes `a` whichever side Bullet had it on, so a pair keeps one
            // key from step to step; `swapped` remembers the turn for the normals.
            bool swapped = madeB < madeA;
            touches.push_back(swapped ? Touch{b, a, {madeB, madeA}, manifold, true}
                                      : Touch{a, b, {madeA, madeB}, manifold, false});
            break;
        }
    }
    SortPairs(touches);
    touches.erase(std::unique(touches.begin(), touches.end(), PairEqual<Touch>), touches.end());

    std::vector<Pair>& now = nowPairs_;
    now.clear();
    for (const Touch& touch : touches) {
        Pair key{touch.a, touch.b, touch.made};
        now.push_back(key);
        // Touching in the last step already: no event, but the pair is still noted in `now`, or
        // the next step would take it for new.
        if (std::binary_search(contactPairs_.begin(), contactPairs_.end(), key, PairLess<Pair>)) continue;
        // Points are kept by index, since contactPoints_ may move as it grows: with 5 points there
        // and 3 added, firstPoint is 5 and pointCount 3.
        ContactEvent event{touch.a, touch.b, ImpactVelocity(*touch.a), ImpactVelocity(*touch.b),
                           contactPoints_.size(), 0};
        const btPersistentManifold* manifold = touch.manifold;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() >= kTouching) continue;
            // Bullet's normal points from its second object to its first.
            Vec3 normal = FromBullet(point.m_normalWorldOnB);
            // Unswapped, `a` is Bullet's first object and the normal points to it already;
            // swapped, it has to be turned.
            if (touch.swapped) normal = -normal;
            Vec3 middle = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            contactPoints_.push_back({middle, normal, point.getDistance()});
        }
        event.pointCount = contactPoints_.size() - event.firstPoint;
        contactEvents_.push_back(event);
    }
    contactPairs_.swap(now);
}

void PhysicsEvents::Dispatch() {
    // Hooks may move things and so add events for the next step: the lists being sent are set aside.
    std::vector<TriggerEvent>& triggers = dispatchingTriggers_;
    triggers.clear();
    triggers.swap(triggerEvents_);
    for (const TriggerEvent& event : triggers) {
        for (int side = 0; side < 2; ++side) {
            // Looked up anew for each side: the hooks of the first side may have destroyed either
            // collider.
            Collider* trigger = event.trigger.get();
            Collider* other = event.other.get();
            if (!trigger || !other) break;
            // A zone seen by another zone is not told here; if it sees zones too, it has a pair of
            // its own.
            if (side == 1 && other->builtAsTrigger_) break;
            Collider& receiver = side == 0 ? *trigger : *other;
            Collider& seen = side == 0 ? *other : *trigger;
            Deliver(receiver,
                    [&](Component& c) { event.enter ? c.OnTriggerEnter(seen) : c.OnTriggerExit(seen); });
        }
    }

    std::vector<ContactEvent>& contacts = dispatchingContacts_;
    contacts.clear();
    contacts.swap(contactEvents_);
    std::vector<ContactPoint>& points = dispatchingPoints_;
    points.clear();
    points.swap(contactPoints_);
    for (const ContactEvent& event : contacts) {
        for (int side = 0; side < 2; ++side) {
            Collider* a = event.a.get();
            Collider* b = event.b.get();
            if (!a || !b) break;
            Collider& receiver = side == 0 ? *a : *b;
            Collider& other = side == 0 ? *b : *a;
            Collision& collision = collision_;
            collision.collider = &other;
            collision.gameObject = &other.gameObject();
            collision.rigidbody = PhysicsWorld::Get().AttachedBodyOf(other);
            // The other's velocity as seen by the receiver: with a at 10 and b at rest, a is told
            // -10 and b +10.
            collision.relativeVelocity =
                side == 0 ? event.velocityB - event.velocityA : event.velocityA - event.velocityB;
            collision.contacts.assign(points.begin() + static_cast<std::ptrdiff_t>(event.firstPoint),
                                      points.begin() + static_cast<std::ptrdiff_t>(event.firstPoint + event.pointCount));
            // Stored normals point towards a, so they are turned for b and each receiver sees them
            // point at itself.
            if (side == 1)
                for (ContactPoint& point : collision.contacts) point.normal = -point.normal;
            Deliver(receiver, [&](Component& c) { c.OnCollisionEnter(collision); });
        }
    }
}

// Erasing keeps the order, so the lists stay sorted for the next comparison. Events already queued
// are left; Dispatch drops those whose collider no longer exists.
void PhysicsEvents::Forget(const Collider& collider) {
    auto involves = [&](const Pair& p) { return p.a == &collider || p.b == &collider; };
    std::erase_if(triggerPairs_, involves);
    std::erase_if(contactPairs_, involves);
}
