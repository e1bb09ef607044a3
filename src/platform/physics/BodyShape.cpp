/*
 * Gives a body's box in its own space and places that box in the world, so a moved body can be
 * boxed again without its shape.
 */
#include "platform/physics/BodyShape.h"

void BodyShape::LocalBox(btVector3& center, btVector3& halfExtents) const {
    // Worked out as btCompoundShape::getAabb does, step by step, so the boxes come out the same.
    halfExtents = btScalar(0.5) * (m_localAabbMax - m_localAabbMin);
    center = btScalar(0.5) * (m_localAabbMax + m_localAabbMin);
    // An empty compound has inside-out bounds, so its box is reset to a point before the margin is
    // added.
    if (getNumChildShapes() == 0) halfExtents = center = btVector3(0, 0, 0);
    halfExtents += btVector3(getMargin(), getMargin(), getMargin());
}

void BoxAt(const btTransform& placement, const btVector3& center, const btVector3& halfExtents, btVector3& min,
           btVector3& max) {
    // Absolute values make each half size count outwards: a unit half cube turned 45 degrees about
    // Y reaches about 1.41 along X and Z.
    const btMatrix3x3 turned = placement.getBasis().absolute();
    const btVector3 middle = placement(center);
    const btVector3 extent = halfExtents.dot3(turned[0], turned[1], turned[2]);
    min = middle - extent;
    max = middle + extent;
}
