/*
 * Answers questions about the physics world for code outside it: the nearest hit of a ray, the
 * colliders in a sphere, the bounds of the solids in a box. Each of these queries checks its
 * arguments, brings the Bullet world up to date through SyncForQuery, and only then asks it.
 * Bullet's tests report to small callback objects, which sift out trigger zones first and layers
 * later, once PhysicsWorld::ColliderOf has turned an object and part number back into a collider.
 */
#include "platform/physics/Physics.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayWalk.h"

namespace {

// Far enough for any city; Bullet loses precision on rays of astronomic length.
constexpr float kLongestRay = 100000.0f;

bool Wanted(const Collider* collider, uint32_t layerMask) {
    return collider && LayerMask::Contains(layerMask, collider->gameObject().layer);
}

// Keeps the closest hit whose collider is on a wanted layer. The layer cannot be judged per
// object, since the parts of one body may lie on different layers, so it waits until the part that
// was hit is known.
struct NearestRayHit : btCollisionWorld::ClosestRayResultCallback {
    NearestRayHit(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), includeTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!includeTriggers && PhysicsWorld::IsTrigger(object)) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a body's compound shape Bullet names the part in the triangle index.
        int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = PhysicsWorld::ColliderOf(result.m_collisionObject, part);
        // Handing back the old fraction leaves the ray as long as it was. An unwanted hit at 0.3
        // with 1 as the closest so far still lets a wanted collider at 0.6 be found behind it.
        if (!Wanted(collider, layerMask)) return m_closestHitFraction;
        hitCollider = collider;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    uint32_t layerMask;
    bool includeTriggers;
    Collider* hitCollider = nullptr;
};

struct SphereOverlap : btCollisionWorld::ContactResultCallback {
    SphereOverlap(const btCollisionObject* sphere, uint32_t mask, bool triggers, bool anyWillDo)
        : probe(sphere), layerMask(mask), includeTriggers(triggers), anyWillDo(anyWillDo) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!includeTriggers && PhysicsWorld::IsTrigger(object)) return false;
        return ContactResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int firstIndex, const btCollisionObjectWrapper* second, int,
                             int secondIndex) override {
        // Bullet also reports points across a small gap, with a positive distance; only overlap,
        // or an exact touch at 0, counts.
        if (point.getDistance() > 0) return 0;
        // The probe may stand on either side of the pair, and the part number has to come from the
        // other side.
        bool probeFirst = first->getCollisionObject() == probe;
        const btCollisionObject* other =
            probeFirst ? second->getCollisionObject() : first->getCollisionObject();
        Collider* collider = PhysicsWorld::ColliderOf(other, probeFirst ? secondIndex : firstIndex);
        if (!Wanted(collider, layerMask)) return 0;
        any = true;
        if (!anyWillDo && std::find(found.begin(), found.end(), collider) == found.end()) found.push_back(collider);
        return 0;
    }

    const btCollisionObject* probe;
    uint32_t layerMask;
    bool includeTriggers;
    bool anyWillDo;  // only whether there is one: nothing is listed
    bool any = false;
    std::vector<Collider*> found;
};

// Works from broadphase boxes alone and tests no shape, so a solid is listed when its box meets
// the asked one. Returning true each time keeps the walk going to the last candidate.
struct SolidsCollector : btBroadphaseAabbCallback {
    SolidsCollector(uint32_t mask, bool fixed, std::vector<SolidBounds>& list)
        : layerMask(mask), fixedOnly(fixed), found(list) {}

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (PhysicsWorld::IsTrigger(object)) return true;
        if (fixedOnly && !PhysicsWorld::IsFixed(object)) return true;
        // A body's parts are its compound's children; a collider on its own is the shape itself.
        const btCollisionShape* shape = object->getCollisionShape();
        const int parts = shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getNumChildShapes() : 1;
        // Each entry carries the box of the whole object: a body with three wanted parts gives
        // three entries with the same bounds, each naming its own part's game object.
        for (int part = 0; part < parts; ++part)
            if (Collider* collider = PhysicsWorld::ColliderOf(object, part); Wanted(collider, layerMask))
                found.push_back({FromBullet(proxy->m_aabbMin), FromBullet(proxy->m_aabbMax), &collider->gameObject(),
                                 !object->isStaticOrKinematicObject()});
        return true;
    }

    uint32_t layerMask;
    bool fixedOnly;
    std::vector<SolidBounds>& found;
};

// The list is emptied before the box is checked, so a refused box leaves no earlier answer behind.
// A NaN corner fails the comparison and is refused too; a box with min equal to max is allowed.
void CollectSolids(const Vec3& min, const Vec3& max, uint32_t layerMask, bool fixedOnly,
                   std::vector<SolidBounds>& found) {
    found.clear();
    CB_CHECK_OR_RETURN(glm::all(glm::lessThanEqual(min, max)), "SolidsInBox needs a box whose corners are in order");
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncForQuery();
    SolidsCollector collector(layerMask, fixedOnly, found);
    world.dynamicsWorld().getBroadphase()->aabbTest(ToBullet(min), ToBullet(max), collector);
}

// The caller makes the probe, because SphereOverlap has to know its address beforehand to tell it
// from what it meets. The sphere shape lives only during this call, so a probe serves one query.
void ProbeSphere(const Vec3& center, float radius, SphereOverlap& overlap, btCollisionObject& probe) {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncForQuery();
    btSphereShape sphere(radius);
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    world.dynamicsWorld().contactTest(&probe, overlap);
}

}  // namespace

// `hit` is written only when the answer is true; the ways out before that leave it untouched.
bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask, bool includeTriggers) {
    float length = glm::length(direction);
    CB_CHECK_OR_RETURN(length > 1e-6f && std::isfinite(length), "Raycast with no direction", false);
    // NaN would slip through the test for zero or less and through std::min, and end up in the
    // ray's end point. Infinity is fine: it is cut to kLongestRay.
    CB_CHECK_OR_RETURN(!std::isnan(maxDistance), "Raycast with a distance that is not a number", false);
    if (maxDistance <= 0) return false;
    float distance = std::min(maxDistance, kLongestRay);
    Vec3 unit = direction / length;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncForQuery();
    btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * distance);
    NearestRayHit nearest(from, to, layerMask, includeTriggers);
    CastRay(world.dynamicsWorld(), from, to, nearest);
    if (!nearest.hasHit() || !nearest.hitCollider) return false;
    hit.point = FromBullet(nearest.m_hitPointWorld);
    hit.normal = glm::normalize(FromBullet(nearest.m_hitNormalWorld));
    // The fraction is of the ray that was cast, not of maxDistance: with an infinite maxDistance
    // the ray is 100000 long, and a hit at fraction 0.0005 is 50 away.
    hit.distance = nearest.m_closestHitFraction * distance;
    hit.collider = nearest.hitCollider;
    hit.rigidbody = nearest.hitCollider->attachedRigidbody();
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              bool includeTriggers) {
    CB_CHECK_OR_RETURN(radius > 0 && std::isfinite(radius), "OverlapSphere needs a positive radius", {});
    btCollisionObject probe;
    SphereOverlap overlap(&probe, layerMask, includeTriggers, false);
    ProbeSphere(center, radius, overlap, probe);
    return overlap.found;
}

bool Physics::CheckSphere(const Vec3& center, float radius, uint32_t layerMask, bool includeTriggers) {
    CB_CHECK_OR_RETURN(radius > 0 && std::isfinite(radius), "CheckSphere needs a positive radius", false);
    btCollisionObject probe;
    SphereOverlap overlap(&probe, layerMask, includeTriggers, true);
    ProbeSphere(center, radius, overlap, probe);
    return overlap.any;
}

void Physics::SolidsInBox(const Vec3& min, const Vec3& max, uint32_t layerMask, std::vector<SolidBounds>& found) {
    CollectSolids(min, max, layerMask, false, found);
}

void Physics::FixedSolidsInBox(const Vec3& min, const Vec3& max, uint32_t layerMask,
                               std::vector<SolidBounds>& found) {
    CollectSolids(min, max, layerMask, true, found);
}

// ListBodySolids only appends, so the list is emptied here. It looks up `passOver` by halving,
// which gives wrong answers unless the pointers are sorted ascending.
void Physics::BodySolidsInBox(const Vec3& min, const Vec3& max, uint32_t layerMask,
                              const std::vector<const GameObject*>& passOver, std::vector<SolidBounds>& found) {
    found.clear();
    CB_CHECK_OR_RETURN(glm::all(glm::lessThanEqual(min, max)), "SolidsInBox needs a box whose corners are in order");
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncForQuery();
    world.ListBodySolids(min, max, layerMask, passOver, found);
}

// Moves made by code raise the number only when the world follows them, so it syncs first.
uint64_t Physics::FixedSolidsVersion() {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncForQuery();
    return world.fixedSolidsVersion();
}

// Batches are counted, so one may be opened inside another; full syncs return once the last is
// closed.
Physics::QueryBatch::QueryBatch() { PhysicsWorld::Get().BeginQueryBatch(); }
Physics::QueryBatch::~QueryBatch() { PhysicsWorld::Get().EndQueryBatch(); }

Vec3 Physics::gravity() { return FromBullet(PhysicsWorld::Get().dynamicsWorld().getGravity()); }

void Physics::SetGravity(const Vec3& gravity) { PhysicsWorld::Get().SetGravity(gravity); }

size_t Physics::WorldObjectCount() { return PhysicsWorld::Get().objectCount(); }
