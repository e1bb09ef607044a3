/*
 * Keeps a Bullet world in step with the scene and runs it. Colliders that join are only noted at
 * first; ResolveMembership later decides whether one becomes a part of a body's compound shape or
 * an object of its own. SyncScene looks over the fields, then FollowMoved carries over what moved.
 * FixedStep syncs, pushes the bodies, steps Bullet, writes the results back to the transforms and
 * sends the events. Transform versions tell moves by code from the world's own writes, and shapes
 * that are replaced wait on a list until no compound points at them.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BodyShape.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/DeepInsideZone.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GridBroadphase.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kDefaultGravity = -9.81f;
// About a street's width: a car is filed in a cell or two, a building in a few.
constexpr float kBroadphaseCell = 16;
// A broadphase group of our own, past Bullet's named ones.
constexpr int kZoneWatcherGroup = 64;

// The scale is not in the placement: it is built into the shape, and here only moves the centre
// through TransformPoint.
btTransform ColliderPlacement(const Collider& collider) {
    const Transform& t = collider.transform();
    return ToBullet(t.TransformPoint(collider.center), t.rotation());
}

btTransform ObjectPlacement(const Component& component) {
    const Transform& t = component.transform();
    return ToBullet(t.position(), t.rotation());
}

// A mirrored object has a negative scale, but a shape needs positive sizes.
Vec3 WorldScale(const Collider& collider) { return glm::abs(collider.transform().lossyScale()); }

// Leaves room for rounding, so a turned object does not have its shape rebuilt for a difference in
// the last digits.
bool SameScale(const Vec3& a, const Vec3& b) {
    return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f && std::abs(a.z - b.z) < 1e-5f;
}

// Writes 0.5 as 0.5, where std::to_string would give 0.500000.
std::string FormatNumber(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// The nearest body wins. One that is switched off is passed over and the search goes on upwards.
Rigidbody* LiveBodyAtOrAbove(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (const auto& component : o->components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->isActiveAndEnabled())
                return body;
    return nullptr;
}

// Whether `object` is in `sorted`: halving without a branch to guess wrong at each step, so a long
// list costs a few more compares, not a few more pipeline flushes.
bool IsAmong(const std::vector<const GameObject*>& sorted, const GameObject* object) {
    // If the object is there, it lies within `count` entries from `first`. Looking for 40 in 10,
    // 20, 30, 40, 50: half is 2 and 30 is not above 40, so `first` moves to 30 with 3 left; then
    // to 40 with 2 left; 50 is too much, so 1 is left and it is 40.
    if (sorted.empty()) return false;
    const GameObject* const* first = sorted.data();
    for (size_t count = sorted.size(); count > 1;) {
        const size_t half = count / 2;
        first = first[half] <= object ? first + half : first;
        count -= half;
    }
    return *first == object;
}

// A part's placement relative to its body: the transform versions of the
// objects between them, which stay put while only the body moves.
uint64_t PartVersion(const Collider& part, const Rigidbody& body) {
    return part.transform().version() - body.transform().version();
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* world = [] {
        auto* created = new PhysicsWorld();
        Engine::Get().AddSystem(created);
        return created;
    }();
    return *world;
}

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<GridBroadphase>(kBroadphaseCell)),
      ghostPairCallback_(std::make_unique<btGhostPairCallback>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<CityDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                 configuration_.get())) {
    // Without this callback Bullet does not fill the pair caches of ghost objects, and
    // CollectTriggers would find no candidates.
    broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghostPairCallback_.get());
    dispatcher_->setNearCallback(NearCallbackSkippingDeepInsideZones);
    // Bullet re-boxes only the awake bodies it moves: fixed colliders, kinematic
    // bodies and sleeping bodies stay where they are unless code moves them, and
    // FollowObject re-boxes those.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(btVector3(0, kDefaultGravity, 0));
}

void PhysicsWorld::NoteSpeedSet(Rigidbody& body) {
    // Asks what Bullet was last told, not the isKinematic field, which may have been set since the
    // last sync.
    if (body.body_ && body.appliedKinematic_) world_->NoteMovedByCode(body.body_);
}

// A collider's shape carries the collider as its user pointer. For a compound the part number
// picks the child, and one out of range, such as -1, gives null; for a single shape it is ignored.
// The empty shape of a body without parts carries no pointer, so that gives null too.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

bool PhysicsWorld::IsTrigger(const btCollisionObject* object) {
    // Attach makes ghost objects for zones and rigid bodies for solid colliders, so the type alone
    // tells them apart.
    return object->getInternalType() == btCollisionObject::CO_GHOST_OBJECT;
}

bool PhysicsWorld::IsFixed(const btCollisionObject* object) {
    // Bullet marks a kinematic body static too, for its mass of nought.
    return object->isStaticObject() && !object->isKinematicObject() && !IsTrigger(object);
}

void PhysicsWorld::ListBodyParts() {
    // A flat copy of which body has which parts, made anew only when asked for after a change.
    // Whatever changes a body's parts_ must set bodyPartsStale_, or the list keeps pointers to
    // what is gone.
    bodyPartsStale_ = false;
    bodyParts_.clear();
    for (const Rigidbody* body : bodies_)
        for (Collider* part : body->parts_) bodyParts_.push_back({&part->gameObject(), body});
}

void PhysicsWorld::ListBodySolids(const Vec3& min, const Vec3& max, uint32_t layerMask,
                                  const std::vector<const GameObject*>& passOver,
                                  std::vector<SolidBounds>& found) {
    if (bodyPartsStale_) ListBodyParts();
    // Passed over before its bounds are read: most bodies asked about are the asker's own.
    for (const BodyPart& part : bodyParts_) {
        if (IsAmong(passOver, part.object) || !LayerMask::Contains(layerMask, part.object->layer)) continue;
        // The box is the whole body's, so parts far from the asked box are listed too when their
        // body's box meets it.
        const btBroadphaseProxy* proxy = part.body->body_->getBroadphaseHandle();
        if (!proxy) continue;  // out of the world
        const Vec3 low = FromBullet(proxy->m_aabbMin), high = FromBullet(proxy->m_aabbMax);
        if (glm::any(glm::greaterThan(low, max)) || glm::any(glm::lessThan(high, min))) continue;
        found.push_back({low, high, part.object, !part.body->body_->isStaticOrKinematicObject()});
    }
}

Rigidbody* PhysicsWorld::AttachedBodyOf(const Collider& collider) const {
    // The answer kept from the last resolve holds only while nothing is marked stale and the
    // parent is the same; otherwise the parents are walked again.
    if (collider.registered_ && !collider.membershipStale_ && !everyMembershipStale_ &&
        collider.gameObject().parent() == collider.syncedParent_)
        return collider.attached_;
    return BodyFor(collider);
}

Rigidbody* PhysicsWorld::BodyFor(const Collider& collider) {
    if (!collider.isTrigger && !collider.canMove()) return nullptr;
    return LiveBodyAtOrAbove(collider.gameObject());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    world_->setGravity(ToBullet(gravity));
    // Bullet passes new gravity only to bodies that are awake; sleeping ones would keep the old
    // and hang where they are, so each is set and woken here.
    for (Rigidbody* body : bodies_)
        if (body->useGravity && !body->isKinematic) {
            body->body_->setGravity(ToBullet(gravity));
            body->body_->activate(true);
        }
}

// ---- membership ---------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.registered_) return;
    collider.registered_ = true;
    collider.transform().Watch();
    colliders_.push_back(&collider);
    InWorld& own = InWorldOf(collider.gameObject());
    own.colliders.push_back(&collider);
    own.NoteColliders();
    // Neither shape nor Bullet object is made yet: ResolveMembership does that at the next sync,
    // so a collider that comes and goes in between costs little.
    MarkStale(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (!collider.registered_) return;
    Rigidbody* body = collider.partOf_;
    Detach(collider, true);
    // The body's compound still points at this collider's shape, so it must be rebuilt before
    // DeleteRetiredShapes frees the shape.
    if (body && body->registered_) RebuildBodyShape(*body);
    retiredShapes_.push_back(collider.shape_);
    collider.shape_ = nullptr;
    collider.attached_ = nullptr;
    collider.registered_ = false;
    collider.transform().Unwatch();
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
    InWorld& own = InWorldOf(collider.gameObject());
    std::erase(own.colliders, &collider);
    own.NoteColliders();
    DeleteRetiredShapes();
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.registered_) return;
    body.shape_ = new btEmptyShape();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body.shape_);
    info.m_startWorldTransform = ObjectPlacement(body);
    body.body_ = new btRigidBody(info);
    body.body_->setUserPointer(&body);
    body.body_->setLinearVelocity(ToBullet(body.velocity_));
    body.body_->setAngularVelocity(ToBullet(body.angularVelocity_));
    body.registered_ = true;
    InWorldOf(body.gameObject()).body = &body;
    body.transform().Watch();
    body.syncedVersion_ = body.transform().version();
    ApplyBodySettings(body);
    bodies_.push_back(&body);
    bodyPartsStale_ = true;
    // Only what lies at or below a body can become a part of it.
    MarkStaleAtOrBelow(body.gameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (!body.registered_) return;
    // AddBody starts from these, so a body that leaves and returns keeps its speed.
    body.velocity_ = FromBullet(body.body_->getLinearVelocity());
    body.angularVelocity_ = FromBullet(body.body_->getAngularVelocity());
    for (Collider* part : body.parts_) {
        part->partOf_ = nullptr;
        events_.Forget(*part);
    }
    body.parts_.clear();
    std::erase_if(wheels_, [&](const Wheels& w) { return w.body == &body; });
    // Parts and zones alike lose the body here. The parts now have neither a body nor an object,
    // so the next resolve gives them a new place.
    for (Collider* collider : colliders_)
        if (collider->attached_ == &body) {
            collider->attached_ = nullptr;
            MarkStale(*collider);
        }
    // Out of the world first, then the body goes, then the shape it points at. A compound does not
    // own its children: those belong to the colliders.
    world_->removeRigidBody(body.body_);
    delete body.body_;
    delete body.shape_;
    body.body_ = nullptr;
    body.shape_ = nullptr;
    body.kinematicProxy_ = nullptr;
    body.registered_ = false;
    InWorldOf(body.gameObject()).body = nullptr;
    body.transform().Unwatch();
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
    bodyPartsStale_ = true;
}

void PhysicsWorld::AddWheels(btActionInterface& wheels, Rigidbody& body) {
    // Taken off first, so that wheels added twice are not driven twice a step.
    RemoveWheels(wheels);
    wheels_.push_back({&wheels, &body});
}

void PhysicsWorld::RemoveWheels(btActionInterface& wheels) {
    std::erase_if(wheels_, [&](const Wheels& w) { return w.action == &wheels; });
}

bool PhysicsWorld::HasWheels(const btActionInterface& wheels) const {
    return std::any_of(wheels_.begin(), wheels_.end(), [&](const Wheels& w) { return w.action == &wheels; });
}

// Grows the table as objects join; FollowMoved only reads it.
PhysicsWorld::InWorld& PhysicsWorld::InWorldOf(const GameObject& object) {
    // Use the reference before the next call, which may resize the table.
    const size_t slot = object.handle().index;
    if (slot >= inWorld_.size()) inWorld_.resize(slot + 1);
    return inWorld_[slot];
}

void PhysicsWorld::MarkStale(Collider& collider) {
    // One flag says which collider, the other that there is work at all, so a sync without changes
    // skips the walk.
    collider.membershipStale_ = true;
    membershipDirty_ = true;
}

void PhysicsWorld::MarkEveryMembershipStale() {
    everyMembershipStale_ = true;
    membershipDirty_ = true;
}

void PhysicsWorld::MarkStaleAtOrBelow(GameObject& object) {
    for (const auto& component : object.components())
        if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->registered_)
            MarkStale(*collider);
    for (GameObject* child : object.children()) MarkStaleAtOrBelow(*child);
}

void PhysicsWorld::ResolveMembership() {
    const bool everyone = everyMembershipStale_;
    membershipDirty_ = everyMembershipStale_ = false;
    for (Collider* collider : colliders_) {
        // An object switched on again costs what it holds, not what the whole world holds.
        if (!everyone && !collider->membershipStale_) continue;
        collider->membershipStale_ = false;
        // Having no object yet means it is being placed for the first time, so the warning does
        // not come back at each resolve.
        if (!collider->isTrigger && !collider->canMove() && LiveBodyAtOrAbove(collider->gameObject()) &&
            !collider->object_)
            Log::Warning("Collider on '" + collider->gameObject().name +
                         "' cannot be part of a body; it is static");
        collider->syncedParent_ = collider->gameObject().parent();
        collider->attached_ = BodyFor(*collider);
        // A zone on a body keeps an object of its own: as a part of the compound it would be
        // solid.
        Rigidbody* part = collider->isTrigger ? nullptr : collider->attached_;
        bool placed = collider->partOf_ ? collider->partOf_ == part : collider->object_ && !part;
        if (placed && collider->builtAsTrigger_ == collider->isTrigger &&
            collider->builtSeesZones_ == collider->seesZones)
            continue;
        // False keeps the pairs remembered in events_, so an overlap that outlasts the change is
        // not announced again.
        Detach(*collider, false);
        Attach(*collider, part);
    }
}

void PhysicsWorld::Attach(Collider& collider, Rigidbody* body) {
    // Kept across changes of body; RebuildShape clears it to have it built anew. What it was built
    // from is noted for ShapeChanged and FollowMoved.
    if (!collider.shape_) {
        collider.builtScale_ = WorldScale(collider);
        collider.builtKey_ = collider.shapeKey();
        collider.builtCenter_ = collider.center;
        collider.shape_ = collider.CreateShape(collider.builtScale_);
        collider.shape_->setUserPointer(&collider);
    }
    collider.builtAsTrigger_ = collider.isTrigger;
    collider.builtSeesZones_ = collider.seesZones;
    if (body && !collider.canMove()) {
        Log::Warning("Collider on '" + collider.gameObject().name +
                     "' cannot be part of a body; it is static");
        body = nullptr;
    }
    if (body) {
        body->parts_.push_back(&collider);
        // Only marked: the compound is rebuilt once later, however many parts join in the same
        // sync.
        body->shapeDirty_ = true;
        bodyPartsStale_ = true;
        collider.partOf_ = body;
        collider.syncedVersion_ = PartVersion(collider, *body);
        return;
    }
    collider.syncedVersion_ = collider.transform().version();
    if (collider.isTrigger) {
        auto* ghost = new btPairCachingGhostObject();
        ghost->setCollisionShape(collider.shape_);
        ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Bullet skips a pair when neither side is awake. A zone that stays awake still meets
        // sleeping bodies and fixed colliders.
        ghost->setActivationState(DISABLE_DEACTIVATION);
        ghost->setWorldTransform(ColliderPlacement(collider));
        ghost->setUserPointer(&collider);
        // Zones watch bodies and solid colliders, not one another, except a zone that sees zones:
        // its own group bit lets the others pair with it.
        if (collider.seesZones)
            world_->addCollisionObject(ghost, btBroadphaseProxy::SensorTrigger | kZoneWatcherGroup,
                                       btBroadphaseProxy::AllFilter);
        else
            world_->addCollisionObject(ghost, btBroadphaseProxy::SensorTrigger,
                                       btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger);
        collider.object_ = ghost;
        return;
    }
    // A static collider is a body of no mass, which is what the vehicle's
    // wheels need to stand on.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, collider.shape_);
    info.m_startWorldTransform = ColliderPlacement(collider);
    auto* fixed = new btRigidBody(info);
    fixed->setUserPointer(&collider);
    world_->addRigidBody(fixed);
    collider.object_ = fixed;
    ++fixedSolidsVersion_;
}

void PhysicsWorld::Detach(Collider& collider, bool leavingWorld) {
    if (Rigidbody* body = collider.partOf_) {
        body->parts_.erase(std::remove(body->parts_.begin(), body->parts_.end(), &collider),
                           body->parts_.end());
        body->shapeDirty_ = true;
        bodyPartsStale_ = true;
        collider.partOf_ = nullptr;
    }
    if (collider.object_) {
        // Judged by the Bullet object, since isTrigger may already have been changed.
        if (!IsTrigger(collider.object_)) ++fixedSolidsVersion_;
        RemoveAndDelete(collider.object_);
        collider.object_ = nullptr;
    }
    if (leavingWorld) events_.Forget(collider);
}

void PhysicsWorld::RemoveAndDelete(btCollisionObject* object) {
    world_->removeCollisionObject(object);
    delete object;
}

void PhysicsWorld::DeleteRetiredShapes() {
    // Only call this when each body that had such a shape has been rebuilt. Deleting null, for a
    // collider that was removed before it got a shape, does nothing.
    for (btCollisionShape* shape : retiredShapes_) delete shape;
    retiredShapes_.clear();
}

// ---- shapes and bodies --------------------------------------------------------

void PhysicsWorld::RebuildShape(Collider& collider) {
    Rigidbody* body = collider.partOf_;
    Detach(collider, false);
    // The old shape is set aside, not deleted, as the body's compound points at it until the
    // rebuild. With shape_ null, Attach builds a new one.
    retiredShapes_.push_back(collider.shape_);
    collider.shape_ = nullptr;
    Attach(collider, body);
}

void PhysicsWorld::RebuildBodyShape(Rigidbody& body) {
    body.shapeDirty_ = false;
    btRigidBody* bullet = body.body_;
    // Out of the world while the shape changes, so that Bullet drops the pairs and contacts made
    // with the old parts; ApplyBodySettings puts the body back.
    world_->removeRigidBody(bullet);
    btCollisionShape* old = body.shape_;
    if (body.parts_.empty()) {
        body.shape_ = new btEmptyShape();
    } else {
        auto* compound = new BodyShape();
        btTransform toBody = ObjectPlacement(body).inverse();
        for (Collider* part : body.parts_) {
            // Parts are placed as seen from the body: with the body at x = 10 and the part at x =
            // 12, both unturned, the child sits at x = 2.
            compound->addChildShape(toBody * ColliderPlacement(*part), part->shape_);
            part->syncedVersion_ = PartVersion(*part, body);
        }
        body.shape_ = compound;
    }
    bullet->setCollisionShape(body.shape_);
    delete old;
    ApplyBodySettings(body);
}

bool PhysicsWorld::ShapeChanged(const Collider& collider) {
    // The centre is compared too, because it goes into the placement, not the shape. Scale is
    // checked in FollowMoved.
    return collider.shapeKey() != collider.builtKey_ || collider.center != collider.builtCenter_;
}

bool PhysicsWorld::SettingsChanged(const Rigidbody& body) {
    // Drag is read afresh in ApplyForcesAndDrag, so a change of it needs nothing here.
    return body.mass != body.appliedMass_ || body.isKinematic != body.appliedKinematic_ ||
           body.useGravity != body.appliedGravity_ || body.freezeRotation != body.appliedFreezeRotation_;
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& body) {
    btRigidBody* bullet = body.body_;
    // Bullet sorts a body into its groups and lists as it is added, by its flags and mass, so it
    // has to be taken out, changed and added again.
    if (bullet->isInWorld()) world_->removeRigidBody(bullet);
    // Reported once per value: the raw mass is noted at the end, so -2 is reported the first time
    // and passes silently until it changes.
    if (body.mass <= 0 && body.mass != body.appliedMass_)
        Log::Error("Rigidbody on '" + body.gameObject().name + "' has mass " + FormatNumber(body.mass) +
                   "; using 1");
    float mass = body.mass > 0 ? body.mass : 1.0f;
    int flags = bullet->getCollisionFlags();
    if (body.isKinematic) {
        bullet->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        bullet->setMassProps(0, btVector3(0, 0, 0));
        bullet->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        bullet->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Used as it is for a body without parts, whose empty shape cannot work out an inertia.
        btVector3 inertia(mass, mass, mass);
        if (!body.parts_.empty()) body.shape_->calculateLocalInertia(mass, inertia);
        bullet->setMassProps(mass, inertia);
        // Bullet ignores a normal change of state out of DISABLE_DEACTIVATION, so a body that was
        // kinematic has to be forced, or it could not sleep again.
        if (bullet->getActivationState() == DISABLE_DEACTIVATION) bullet->forceActivationState(ACTIVE_TAG);
        bullet->activate(true);
    }
    bullet->setAngularFactor(body.freezeRotation ? 0.0f : 1.0f);
    if (body.freezeRotation) bullet->setAngularVelocity(btVector3(0, 0, 0));
    bullet->updateInertiaTensor();
    bullet->setDamping(0, 0);  // drag is ours: see ApplyForcesAndDrag
    bool gravity = body.useGravity && !body.isKinematic;
    int bodyFlags = bullet->getFlags();
    bodyFlags = gravity ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY : bodyFlags | BT_DISABLE_WORLD_GRAVITY;
    // A body that may not turn never spins, and the gyroscopic push of no spin is nought: worked out
    // anyway, it cost every walker a matrix solve each step.
    bodyFlags = body.freezeRotation ? bodyFlags & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                                    : bodyFlags | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    bullet->setFlags(bodyFlags);
    // Bullet would file a kinematic body with the static ones, which it never pairs with each other:
    // a traffic car could then pass through a standing post or another kinematic body unseen.
    if (body.isKinematic)
        world_->addRigidBody(bullet, btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
    else
        world_->addRigidBody(bullet, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // With world gravity disabled Bullet leaves the body's own gravity as it was, which may be
    // that of an earlier setting.
    if (!gravity) bullet->setGravity(btVector3(0, 0, 0));
    // After adding, because that makes the broadphase handle noted here.
    NoteKinematicBox(body);
    body.appliedMass_ = body.mass;
    body.appliedKinematic_ = body.isKinematic;
    body.appliedGravity_ = body.useGravity;
    body.appliedFreezeRotation_ = body.freezeRotation;
}

// ---- following the scene ------------------------------------------------------------

void PhysicsWorld::SyncScene() {
    // Changes made by setting fields (a collider's size, a body's mass) leave
    // no trace on the transforms: they are looked for once a step, in one pass
    // over the colliders, which in a big city are not all in the cache. The pass
    // reads the colliders alone: an object put under another parent has its
    // transform touched, so FollowMoved finds it among the moved ones.
    reshapedColliders_.clear();
    for (Collider* collider : colliders_) {
        if (collider->isTrigger != collider->builtAsTrigger_ || collider->seesZones != collider->builtSeesZones_)
            MarkEveryMembershipStale();
        if (ShapeChanged(*collider)) reshapedColliders_.push_back(collider);
    }
    if (membershipDirty_) ResolveMembership();
    // A collider that has just joined had its shape built as it was resolved.
    for (Collider* collider : reshapedColliders_)
        if (ShapeChanged(*collider)) RebuildShape(*collider);
    for (Rigidbody* body : bodies_) {
        // Rebuilding applies the settings too, so the next test then finds nothing to do.
        if (body->shapeDirty_) RebuildBodyShape(*body);
        if (SettingsChanged(*body)) ApplyBodySettings(*body);
    }
    FollowMoved();
}

void PhysicsWorld::SyncForQuery() {
    if (queryBatches_ > 0 && batchSynced_) {
        FollowMoved();
        return;
    }
    SyncScene();
    batchSynced_ = queryBatches_ > 0;
}

void PhysicsWorld::BeginQueryBatch() { ++queryBatches_; }

void PhysicsWorld::EndQueryBatch() {
    // Dropping the flag with the last batch makes the next batch start with a full sync.
    if (queryBatches_ > 0 && --queryBatches_ == 0) batchSynced_ = false;
}

void PhysicsWorld::FollowMoved() {
    Transform::TakeWatchedMoves(moved_);
    movedColliders_.clear();
    movedBodies_.clear();
    for (const Ref<GameObject>& object : moved_) {
        if (!object) continue;
        ListMovedParts(*object);
        // Read, so the placement is current and the next move lists the object again.
        (void)object->transform().version();
    }
    // Noted now, because ResolveMembership clears the flag and the loops below still need to know.
    const bool resolved = membershipDirty_;
    if (resolved) ResolveMembership();
    reshaped_.clear();
    for (Collider* collider : movedColliders_) {
        // A change of scale needs a new shape; a part that moved against its body needs only the
        // compound rebuilt.
        if (!SameScale(WorldScale(*collider), collider->builtScale_))
            RebuildShape(*collider);
        else if (collider->partOf_ && PartVersion(*collider, *collider->partOf_) != collider->syncedVersion_)
            collider->partOf_->shapeDirty_ = true;
        // A body may be listed once for each of its parts; the first rebuild clears shapeDirty_
        // and the repeats do nothing.
        if (collider->partOf_ && collider->partOf_->shapeDirty_) reshaped_.push_back(collider->partOf_);
    }
    // After a membership change any body may have gained or lost parts, or be new.
    for (Rigidbody* body : resolved ? bodies_ : reshaped_) {
        if (body->shapeDirty_) RebuildBodyShape(*body);
        if (resolved && SettingsChanged(*body)) ApplyBodySettings(*body);
    }
    for (Rigidbody* body : movedBodies_) FollowObject(*body);
    for (Collider* collider : movedColliders_)
        if (collider->object_) FollowObject(*collider);
    // The dirty bodies are rebuilt by now, so no compound points at these shapes.
    DeleteRetiredShapes();
}

void PhysicsWorld::ListMovedParts(const GameObject& object) {
    const size_t slot = object.handle().index;
    // No collider or body was added for an index past the end of the table.
    if (slot >= inWorld_.size()) return;
    const InWorld& own = inWorld_[slot];
    auto listCollider = [&](Collider* collider) {
        movedColliders_.push_back(collider);
        // Moved under another parent: it may belong to another body now.
        if (object.parent() != collider->syncedParent_) MarkEveryMembershipStale();
    };
    // Colliders are listed in the order of the object's components; one alone has no order to keep.
    if (own.colliders.size() <= 1) {
        if (own.body) movedBodies_.push_back(own.body);
        if (own.onlyCollider) listCollider(own.onlyCollider);
        return;
    }
    for (const auto& component : object.components()) {
        const Component* listed = component.get();
        if (listed == own.body) {
            movedBodies_.push_back(own.body);
            continue;
        }
        for (Collider* collider : own.colliders)
            if (collider == listed) listCollider(collider);
    }
}

void PhysicsWorld::FollowObject(Collider& collider) {
    uint64_t version = collider.transform().version();
    if (version == collider.syncedVersion_) return;
    collider.syncedVersion_ = version;
    if (!IsTrigger(collider.object_)) ++fixedSolidsVersion_;
    collider.object_->setWorldTransform(ColliderPlacement(collider));
    world_->updateSingleAabb(collider.object_);
}

void PhysicsWorld::NoteKinematicBox(Rigidbody& body) {
    body.kinematicProxy_ = nullptr;
    // A body of no parts has an empty shape, which Bullet boxes as it likes.
    if (!body.isKinematic || !body.shape_->isCompound()) return;
    btVector3 center, halfExtents;
    static_cast<const BodyShape*>(body.shape_)->LocalBox(center, halfExtents);
    body.boxCenter_ = FromBullet(center);
    body.boxHalfExtents_ = FromBullet(halfExtents);
    // The handle is good until the body leaves the world; ApplyBodySettings notes it again after
    // adding.
    body.kinematicProxy_ = body.body_->getBroadphaseHandle();
}

void PhysicsWorld::BoxKinematic(const Rigidbody& body, const btTransform& placement) {
    // What btCollisionWorld::updateSingleAabb makes of a kinematic body: its shape's box with
    // room for contacts to be kept round it.
    btVector3 min, max;
    BoxAt(placement, ToBullet(body.boxCenter_), ToBullet(body.boxHalfExtents_), min, max);
    const btVector3 room(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    min -= room;
    max += room;
    broadphase_->setAabb(body.kinematicProxy_, min, max, dispatcher_.get());
}

void PhysicsWorld::FollowObject(Rigidbody& body) {
    uint64_t version = body.transform().version();
    if (version == body.syncedVersion_) return;
    body.syncedVersion_ = version;
    btRigidBody* bullet = body.body_;
    btTransform placement = ObjectPlacement(body);
    // Bullet takes a kinematic body's speed from the gap between its interpolation transform and
    // its world transform. Left at x = 1 while the body goes to 1.2, it gives 0.2 a step; set to
    // the same place, it gives none.
    bullet->setWorldTransform(placement);
    // A kinematic body that glides carries what it meets along; one put
    // somewhere by code simply appears there.
    if (!body.isKinematic || !body.gliding_) bullet->setInterpolationWorldTransform(placement);
    body.gliding_ = false;
    if (!body.isKinematic) bullet->activate(true);
    if (body.appliedKinematic_) world_->NoteMovedByCode(bullet);
    if (body.kinematicProxy_)
        BoxKinematic(body, placement);
    else
        world_->updateSingleAabb(bullet);
}

void PhysicsWorld::ApplyForcesAndDrag(Rigidbody& body, float dt) {
    btRigidBody* bullet = body.body_;
    // Only a real push wakes the body; waking it every step would keep it from ever going to
    // sleep.
    bool pushed = body.pendingImpulse_ != Vec3(0) || body.pendingVelocityChange_ != Vec3(0) ||
                  body.pendingAngularImpulse_ != Vec3(0) || body.pendingAngularVelocityChange_ != Vec3(0);
    if (pushed) bullet->activate(true);
    if (bullet->isActive()) {
        bullet->applyCentralImpulse(ToBullet(body.pendingImpulse_));
        bullet->applyTorqueImpulse(ToBullet(body.pendingAngularImpulse_));
        btVector3 velocity = bullet->getLinearVelocity() + ToBullet(body.pendingVelocityChange_);
        btVector3 spin = bullet->getAngularVelocity() + ToBullet(body.pendingAngularVelocityChange_);
        // Dividing slows but cannot reverse, however strong the drag: at drag 0.5 and dt 0.02 a
        // speed of 10 becomes 10 / 1.01, about 9.9, and at drag 100 it becomes 10 / 3. Negative
        // drag counts as none.
        velocity /= 1.0f + std::max(0.0f, body.drag) * dt;
        spin /= 1.0f + std::max(0.0f, body.angularDrag) * dt;
        if (body.freezeRotation) spin.setZero();
        bullet->setLinearVelocity(velocity);
        bullet->setAngularVelocity(spin);
    }
    // Taken after the pushes and drag but before Bullet's step, for ImpactVelocity.
    body.velocityBeforeStep_ = FromBullet(bullet->getLinearVelocity());
    body.pendingImpulse_ = body.pendingVelocityChange_ = Vec3(0);
    body.pendingAngularImpulse_ = body.pendingAngularVelocityChange_ = Vec3(0);
}

void PhysicsWorld::WriteBack(Rigidbody& body) {
    const btTransform& placement = body.body_->getWorldTransform();
    body.transform().SetPositionAndRotation(FromBullet(placement.getOrigin()),
                                            FromBullet(placement.getRotation()));
    // Notes the world's own write, so FollowObject does not take it for a move by code and wake
    // the body again.
    body.syncedVersion_ = body.transform().version();
}

// ---- the step ----------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    // Changes made by code go in first, then pushes, wheels and the step itself; the transforms
    // are written before the events, so hooks see the bodies where the step left them.
    SyncScene();
    for (Rigidbody* body : bodies_)
        if (!body->isKinematic) ApplyForcesAndDrag(*body, dt);
    for (const Wheels& wheels : wheels_)
        if (wheels.body->body_->isActive()) wheels.action->updateAction(world_.get(), dt);
    // With 0 substeps Bullet makes one step of exactly dt, with no clock of its own.
    world_->stepSimulation(dt, 0);
    // Sleeping bodies have not moved, and kinematic ones take their place from the scene, so
    // neither is written.
    for (Rigidbody* body : bodies_)
        if (!body->isKinematic && body->body_->isActive()) WriteBack(*body);
    events_.Collect(*world_, colliders_);
    events_.Dispatch();
}
