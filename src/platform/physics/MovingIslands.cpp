#include "platform/physics/MovingIslands.h"

void MovingIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    if (retagAll_) {
        btSimulationIslandManager::updateActivationState(world, dispatcher);
        return;
    }
    // Each body is numbered in the world's order, as Bullet numbers them, so the islands and the
    // order they are solved in stay the same.
    int index = 0;
    for (btRigidBody* body : inMotion_) {
        body->setIslandTag(index++);
        body->setCompanionId(-1);
        body->setHitFraction(1);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void MovingIslands::storeIslandActivationState(btCollisionWorld* world) {
    if (retagAll_) {
        btSimulationIslandManager::storeIslandActivationState(world);
        retagAll_ = false;
        return;
    }
    for (int index = 0; index < static_cast<int>(inMotion_.size()); ++index) {
        btRigidBody* body = inMotion_[index];
        body->setIslandTag(getUnionFind().find(index));
        // Where the body stands in the world's list, which is how the islands find it again.
        getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
        body->setCompanionId(-1);
    }
}
