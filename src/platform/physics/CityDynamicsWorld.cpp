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

void SortWithoutRepeats(std::vector<btRigidBody*>& bodies) {
    std::sort(bodies.begin(), bodies.end());
    bodies.erase(std::unique(bodies.begin(), bodies.end()), bodies.end());
}
}  // namespace

CityDynamicsWorld::CityDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                     btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // Bullet made its own island manager as ours does, with its own allocator; ours is a member.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = &islands_;
    m_ownsIslandManager = false;
}

void CityDynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    if (body->isKinematicObject()) NoteMovedByCode(body);
}

void CityDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (body->isKinematicObject()) NoteMovedByCode(body);
}

void CityDynamicsWorld::removeRigidBody(btRigidBody* body) {
    std::erase(movedByCode_, body);
    std::erase(movedLastStep_, body);
    islands_.RetagEveryObject();
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void CityDynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    islands_.RetagEveryObject();
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void CityDynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    islands_.RetagEveryObject();
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void CityDynamicsWorld::internalSingleStepSimulation(btScalar timeStep) {
    // The bodies Bullet moves, few in a city, in the order of the world's list, as Bullet takes
    // them: boxed in that order, a new pair between two of them is made in the same order, and
    // the islands are numbered as Bullet numbers them.
    inMotion_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (btRigidBody* body = m_nonStaticRigidBodies[i]; !body->isStaticOrKinematicObject())
            inMotion_.push_back(body);
    std::sort(inMotion_.begin(), inMotion_.end(), [](const btRigidBody* a, const btRigidBody* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
}

void CityDynamicsWorld::updateAabbs() {
    for (btRigidBody* body : inMotion_)
        if (body->isActive()) updateSingleAabb(body);
}

void CityDynamicsWorld::saveKinematicState(btScalar timeStep) {
    // Each body's speed comes from its own two placements: the order they are taken in changes nothing.
    SortWithoutRepeats(movedByCode_);
    toSave_.clear();
    std::set_union(movedByCode_.begin(), movedByCode_.end(), movedLastStep_.begin(), movedLastStep_.end(),
                   std::back_inserter(toSave_));
    std::swap(movedLastStep_, movedByCode_);
    movedByCode_.clear();
    // In a big city the bodies ahead are fetched while this one is worked out, not one after another.
    // Each is kinematic and awake, as Bullet asks: noted only while kinematic, which never sleeps
    // here, and struck off when it leaves the world, as it does to change kind.
    constexpr size_t kAhead = 4;
    for (size_t i = 0; i < toSave_.size(); ++i) {
        if (i + kAhead < toSave_.size()) Prefetch(*toSave_[i + kAhead]);
        toSave_[i]->saveKinematicState(timeStep);
    }
}
