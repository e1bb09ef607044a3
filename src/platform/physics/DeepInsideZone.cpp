/*
 * Decides for each broadphase pair whether its narrowphase can be left out. A pair goes on to
 * Bullet's default callback unless one side is a ghost with a sphere shape, the other's box lies
 * within that sphere, and every manifold the pair holds has a penetrating point. Skipping leaves
 * the pair's algorithm and manifolds untouched, so the next step judges by the same points.
 */
#include "platform/physics/DeepInsideZone.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace {

const btSphereShape* RoundZoneOf(const btCollisionObject& object) {
    if (object.getInternalType() != btCollisionObject::CO_GHOST_OBJECT) return nullptr;
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return nullptr;
    return static_cast<const btSphereShape*>(shape);
}

// The box's farthest corner from the zone's middle: the box holds the whole shape and its margins.
bool BoxWithin(const btBroadphaseProxy& box, const btVector3& middle, btScalar radius) {
    btScalar farthest = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // With radius 10 around the origin, reaches of 6, 3 and 0 give 45 < 100, inside; 9, 5 and
        // 0 give 106, outside, though each is under 10.
        btScalar reach = std::max(std::abs(box.m_aabbMin[axis] - middle[axis]), std::abs(box.m_aabbMax[axis] - middle[axis]));
        farthest += reach * reach;
    }
    return farthest < radius * radius;
}

// Every part of the pair was last found overlapping: a part that came in since has no point yet.
bool EveryPartFoundInside(btCollisionAlgorithm& algorithm) {
    static btManifoldArray manifolds;  // kept, so a step allocates nothing once it has grown
    manifolds.resize(0);
    algorithm.getAllContactManifolds(manifolds);
    // Without this, a pair with no manifolds would pass the loop below and count as inside.
    if (manifolds.size() == 0) return false;
    for (int m = 0; m < manifolds.size(); ++m) {
        const btPersistentManifold& manifold = *manifolds[m];
        bool inside = false;
        for (int p = 0; p < manifold.getNumContacts() && !inside; ++p)
            inside = manifold.getContactPoint(p).getDistance() < 0;
        if (!inside) return false;
    }
    return true;
}

bool StaysDeepInside(const btBroadphasePair& pair) {
    // The algorithm is made by the default callback, so a new pair must go through it first.
    if (!pair.m_algorithm) return false;
    const auto& first = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& second = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const btSphereShape* zone = RoundZoneOf(first);
    const btCollisionObject* zoneObject = &first;
    const btBroadphaseProxy* inside = pair.m_pProxy1;
    // Of two round zones only the first is tried as the container.
    if (!zone) {
        zone = RoundZoneOf(second);
        zoneObject = &second;
        inside = pair.m_pProxy0;
    }
    if (!zone) return false;
    return BoxWithin(*inside, zoneObject->getWorldTransform().getOrigin(), zone->getRadius()) &&
           EveryPartFoundInside(*pair.m_algorithm);
}

}  // namespace

void NearCallbackSkippingDeepInsideZones(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                         const btDispatcherInfo& info) {
    if (StaysDeepInside(pair)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}
