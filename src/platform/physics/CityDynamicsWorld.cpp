#include "platform/physics/CityDynamicsWorld.h"

void CityDynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (object->isActive() && !object->isStaticOrKinematicObject()) updateSingleAabb(object);
    }
}
