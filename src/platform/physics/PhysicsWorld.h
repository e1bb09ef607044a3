// The Bullet world behind the physics components. It keeps Bullet's objects in
// step with the scene (which colliders are in, which body each belongs to,
// objects moved by code), runs the fixed step, and hands what Bullet found to
// PhysicsEvents. Platform sources only: game code uses the components and Physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/physics/CityDynamicsWorld.h"
#include "platform/physics/PhysicsEvents.h"
#include "platform/physics/SolidBounds.h"

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
  public:
    // Created on first use, registered with the engine, and never destroyed, so
    // components torn down at exit still find it.
    static PhysicsWorld& Get();

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    // Ray-cast wheels under a body: run each step after forces and drag, before
    // Bullet integrates, so a parked vehicle reads as standing still. They go
    // with the body when it leaves the world.
    void AddWheels(btActionInterface& wheels, Rigidbody& body);
    void RemoveWheels(btActionInterface& wheels);
    bool HasWheels(const btActionInterface& wheels) const;

    // Brings Bullet up to date with the scene; every step starts here.
    void SyncScene();
    // Every query starts here: a whole sync, or inside a query batch that has
    // had one, only what moved since, so its cost follows what moved and not
    // the size of the city.
    void SyncForQuery();
    void BeginQueryBatch();
    void EndQueryBatch();

    btDiscreteDynamicsWorld& dynamicsWorld() { return *world_; }
    // Code set the body's speed: a kinematic body's is worked out from its placements again.
    void NoteSpeedSet(Rigidbody& body);
    // Bullet hands gravity to each body as it joins; bodies already in take the new value here.
    void SetGravity(const Vec3& gravity);
    // The collider behind a Bullet object; childIndex picks the part of a body.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    static bool IsTrigger(const btCollisionObject* object);
    // A collider on no body: it moves only when code moves it.
    static bool IsFixed(const btCollisionObject* object);
    // Counts every coming, going, move and new shape of a fixed collider.
    uint64_t fixedSolidsVersion() const { return fixedSolidsVersion_; }
    // Physics::BodySolidsInBox, from the list of bodies.
    void ListBodySolids(const Vec3& min, const Vec3& max, uint32_t layerMask,
                        const std::vector<const GameObject*>& passOver, std::vector<SolidBounds>& found);
    // The body a collider moves with, even before the next step has placed it.
    Rigidbody* AttachedBodyOf(const Collider& collider) const;
    size_t objectCount() const { return static_cast<size_t>(world_->getNumCollisionObjects()); }

    void FixedStep(float dt) override;

  private:
    PhysicsWorld();

    // The body a collider should belong to by the scene as it is now.
    static Rigidbody* BodyFor(const Collider& collider);
    // Which body each collider belongs to is looked at again for those marked only,
    // or for every one after a change that could move any (an object put under another parent).
    void MarkStale(Collider& collider);
    void MarkStaleAtOrBelow(GameObject& object);
    void MarkEveryMembershipStale();
    void ResolveMembership();
    // Brings Bullet up to date with what code moved since the last sync.
    void FollowMoved();
    void Attach(Collider& collider, Rigidbody* body);
    void Detach(Collider& collider, bool leavingWorld);
    void RebuildShape(Collider& collider);
    void RebuildBodyShape(Rigidbody& body);
    static bool ShapeChanged(const Collider& collider);
    static bool SettingsChanged(const Rigidbody& body);
    void ApplyBodySettings(Rigidbody& body);
    void FollowObject(Collider& collider);
    void FollowObject(Rigidbody& body);
    // A kinematic body's box, kept as Bullet takes it on, and the box it gets at a placement.
    static void NoteKinematicBox(Rigidbody& body);
    void BoxKinematic(const Rigidbody& body, const btTransform& placement);
    void ApplyForcesAndDrag(Rigidbody& body, float dt);
    void WriteBack(Rigidbody& body);
    void RemoveAndDelete(btCollisionObject* object);
    void DeleteRetiredShapes();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlappingPairCallback> ghostPairCallback_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<CityDynamicsWorld> world_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    // Every part of every body, body by body, with the object it is on: what a query about bodies
    // reads first, in one array, so the bodies it passes over (a car's own) cost no look at their
    // records. Listed again after any body or part comes or goes.
    struct BodyPart {
        GameObject* object;
        const Rigidbody* body;
    };
    void ListBodyParts();
    std::vector<BodyPart> bodyParts_;
    bool bodyPartsStale_ = true;
    // The colliders and body each object has in the world, by the object's slot: a moved object's
    // own are picked out of its components by address instead of by testing each one's type.
    struct InWorld {
        Rigidbody* body = nullptr;
        std::vector<Collider*> colliders;
        // The one collider, when there is just one: most objects have no more, and a moved one's
        // are then listed without reading the list or the object's components.
        Collider* onlyCollider = nullptr;
        void NoteColliders() { onlyCollider = colliders.size() == 1 ? colliders.front() : nullptr; }
    };
    InWorld& InWorldOf(const GameObject& object);
    void ListMovedParts(const GameObject& object);
    std::vector<InWorld> inWorld_;
    struct Wheels {
        btActionInterface* action;
        Rigidbody* body;
    };
    std::vector<Wheels> wheels_;
    // Kept between syncs, so a sync allocates nothing.
    std::vector<Ref<GameObject>> moved_;
    std::vector<Collider*> movedColliders_;
    std::vector<Rigidbody*> movedBodies_;
    std::vector<Rigidbody*> reshaped_;
    std::vector<Collider*> reshapedColliders_;
    bool membershipDirty_ = false;  // some collider is marked, or every one is
    bool everyMembershipStale_ = false;
    int queryBatches_ = 0;
    bool batchSynced_ = false;
    uint64_t fixedSolidsVersion_ = 0;
    // Shapes replaced while a body may still hold them, deleted once every body is rebuilt.
    std::vector<btCollisionShape*> retiredShapes_;
    PhysicsEvents events_;
};

// The Bullet body of a Rigidbody, or null while it is out of the world (the
// vehicle kits drive it directly).
btRigidBody* BulletBodyOf(Rigidbody& body);
