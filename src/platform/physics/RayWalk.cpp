/*
 * Casts a ray through Bullet's broadphase and works out hits on unscaled boxes, alone or as the
 * parts of a compound, by direct slab arithmetic, leaving other shapes to Bullet's own ray test.
 * The broadphase hands each candidate object to the walk, which applies the caller's filter, picks
 * one of those two ways and reports to the caller's result callback. That callback's closest
 * fraction is the shared state: it limits which later box hits are reported.
 */
#include "platform/physics/RayWalk.h"

#include <algorithm>

namespace {

// Where the segment from -> to (in the box's own frame) first enters the box of
// half extents `half`: its share of the way and the face's outward normal.
bool EntersBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
               btVector3& normal) {
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int face = -1;
    btScalar faceSide = 0;
    // Each axis narrows the stretch of the ray lying between that pair of faces. With half extents
    // of 1, a ray from x = -4 to x = 4 enters at (-1 + 4) / 8 = 0.375 and leaves at 0.625, through
    // the face whose normal is -x.
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar start = from[axis], delta = to[axis] - from[axis];
        // A ray parallel to these faces can't be divided by its delta: it either misses outright
        // or leaves this axis without a say.
        if (delta == 0) {
            if (start < -half[axis] || start > half[axis]) return false;
            continue;
        }
        // Moving up the axis the ray comes in through the low face, down it through the high one.
        const btScalar side = delta > 0 ? -1 : 1;
        const btScalar in = (side * half[axis] - start) / delta, out = (-side * half[axis] - start) / delta;
        if (in > enter) {
            enter = in;
            face = axis;
            faceSide = side;
        }
        leave = std::min(leave, out);
    }
    // A ray that starts inside the box or on its surface gets no hit, nor does one of no length,
    // which never sets a face.
    if (face < 0 || enter > leave || enter <= 0 || enter > 1) return false;
    fraction = enter;
    normal.setZero();
    normal[face] = faceSide;
    return true;
}

bool IsPlainBox(const btCollisionShape& shape) {
    return shape.getShapeType() == BOX_SHAPE_PROXYTYPE && shape.getLocalScaling() == btVector3(1, 1, 1);
}

bool IsBoxesOnly(const btCompoundShape& compound) {
    if (compound.getLocalScaling() != btVector3(1, 1, 1)) return false;
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (!IsPlainBox(*compound.getChildShape(i))) return false;
    return true;
}

class RayWalk : public btBroadphaseRayCallback {
  public:
    RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] = direction[axis] == 0 ? BT_LARGE_FLOAT : 1 / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        }
        // The ray's length, since the inverses above come from a unit direction.
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == 0) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& placement = object->getWorldTransform();
        if (IsPlainBox(*shape)) {
            MeetBox(*object, static_cast<const btBoxShape&>(*shape), placement, nullptr);
        } else if (shape->isCompound() && IsBoxesOnly(*static_cast<const btCompoundShape*>(shape))) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                // Bullet's convention for compounds: the child index travels in the triangle
                // index, with -1 as the shape part.
                btCollisionWorld::LocalShapeInfo part{-1, i};
                MeetBox(*object, static_cast<const btBoxShape&>(*compound->getChildShape(i)),
                        placement * compound->getChildTransform(i), &part);
            }
        } else {
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                            btTransform(btQuaternion::getIdentity(), to_), object, shape, placement,
                                            result_);
        }
        return true;
    }

  private:
    void MeetBox(btCollisionObject& object, const btBoxShape& box, const btTransform& placement,
                 btCollisionWorld::LocalShapeInfo* part) {
        const btTransform toBox = placement.inverse();
        btScalar fraction;
        btVector3 normal;
        if (!EntersBox(toBox * from_, toBox * to_, box.getHalfExtentsWithMargin(), fraction, normal)) return;
        // Strictly nearer hits only, so a box first met at the very end (fraction 1) isn't
        // reported while the closest fraction is still 1.
        if (fraction >= result_.m_closestHitFraction) return;
        btCollisionWorld::LocalRayResult hit(&object, part, placement.getBasis() * normal, fraction);
        // The normal has been turned by the box's rotation, so true marks it as world space.
        result_.addSingleResult(hit, true);
    }

    btVector3 from_, to_;
    btCollisionWorld::RayResultCallback& result_;
};

}  // namespace

void CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
    RayWalk walk(from, to, result);
    world.getBroadphase()->rayTest(from, to, walk);
}
