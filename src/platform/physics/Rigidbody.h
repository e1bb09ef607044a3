// A moving body: gravity, velocity, drag, forces and torque, or a kinematic
// body that goes only where code puts it. Its shape is every collider at or
// below its object (down to any nested body); the physics step moves the
// object, and code that moves the object teleports the body.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class Collider;
class btRigidBody;
class btCollisionShape;
struct btBroadphaseProxy;

enum class ForceMode {
    Force,           // newtons, over one physics step
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
    Acceleration,    // metres per second squared, over one physics step, whatever the mass
};

class Rigidbody : public Component {
  public:
    ~Rigidbody() override;

    // Read at every physics step: set them any time.
    float mass = 1;
    // How fast the body slows down by itself: each step the velocity is
    // divided by (1 + drag * step). 0.01 rolls on, 5 stops within a second, 20 freezes.
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Hits and forces never turn it: a walker that is pushed stays upright.
    // Code may still turn it by setting the rotation.
    bool freezeRotation = false;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vec3& velocity);

    // Forces gather until the next physics step; a kinematic body ignores them.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode = ForceMode::Force);

    // Puts the object (and so the body) there; a kinematic body pushes what it meets on the way.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class PhysicsEvents;
    friend btRigidBody* BulletBodyOf(Rigidbody& body);

    btRigidBody* body_ = nullptr;
    btCollisionShape* shape_ = nullptr;  // BodyShape of the parts' shapes, or an empty shape
    // While Bullet has the body kinematic with parts: its box in its own space and its broadphase
    // entry, which a move by code re-boxes it from.
    btBroadphaseProxy* kinematicProxy_ = nullptr;
    Vec3 boxCenter_{0, 0, 0};
    Vec3 boxHalfExtents_{0, 0, 0};
    std::vector<Collider*> parts_;
    bool shapeDirty_ = false;
    bool registered_ = false;
    bool gliding_ = false;  // moved by MovePosition/MoveRotation rather than put somewhere
    // What Bullet was last told, to notice changes of the fields above.
    float appliedMass_ = -1;
    bool appliedKinematic_ = false;
    bool appliedGravity_ = true;
    bool appliedFreezeRotation_ = false;
    uint64_t syncedVersion_ = 0;
    Vec3 velocity_{0, 0, 0};  // kept while the body is out of the world
    Vec3 angularVelocity_{0, 0, 0};
    Vec3 velocityBeforeStep_{0, 0, 0};
    Vec3 pendingImpulse_{0, 0, 0};
    Vec3 pendingVelocityChange_{0, 0, 0};
    Vec3 pendingAngularImpulse_{0, 0, 0};
    Vec3 pendingAngularVelocityChange_{0, 0, 0};
};
