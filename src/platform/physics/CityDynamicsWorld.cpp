#include "platform/physics/CityDynamicsWorld.h"

#include <algorithm>

namespace {
// What saving a kinematic body's state reads and writes: its placements and speeds.
void Prefetch(const btRigidBody& body) {
    __builtin_prefetch(&body.getWorldTransform(), 1);
    __builtin_prefetch(&body.getWorldTransform().getOrigin(), 1);
    __builtin_prefetch(&body.getInterpolationWorldTransform(), 1);
    __builtin_prefetch(&body.getInterpolationWorldTransform().getOrigin(), 1);
    __builtin_prefetch(&body.getInterpolationLinearVelocity(), 1);
    __builtin_prefetch(&body.getLinearVelocity(), 1);
}
}  // namespace

void CityDynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    NoteAdded(body);
}

void CityDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    NoteAdded(body);
}

void CityDynamicsWorld::NoteAdded(btRigidBody* body) {
    if (body->isKinematicObject() && body->isInWorld()) kinematic_.push_back(body);
}

void CityDynamicsWorld::removeRigidBody(btRigidBody* body) {
    std::erase(kinematic_, body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void CityDynamicsWorld::updateAabbs() {
    // Found among the bodies Bullet moves, few in a city, and boxed in the order of the world's list,
    // as Bullet would box them: a new pair between two of them is then made in the same order.
    moving_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (btRigidBody* body = m_nonStaticRigidBodies[i]; body->isActive() && !body->isStaticOrKinematicObject())
            moving_.push_back(body);
    std::sort(moving_.begin(), moving_.end(), [](const btRigidBody* a, const btRigidBody* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    for (btRigidBody* body : moving_) updateSingleAabb(body);
}

void CityDynamicsWorld::saveKinematicState(btScalar timeStep) {
    // Each body's speed comes from its own two placements: the order they are taken in changes nothing.
    // In a big city the bodies ahead are fetched while this one is worked out, not one after another.
    constexpr size_t kAhead = 4;
    for (size_t i = 0; i < kinematic_.size(); ++i) {
        if (i + kAhead < kinematic_.size()) Prefetch(*kinematic_[i + kAhead]);
        btRigidBody* body = kinematic_[i];
        if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING) body->saveKinematicState(timeStep);
    }
}
