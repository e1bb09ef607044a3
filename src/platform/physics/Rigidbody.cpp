/*
 * Keeps a body's speeds and gathers its pushes. Setting a speed stores it in a field and, when
 * body_ exists, in Bullet too; reading prefers Bullet's value. The force methods do not touch
 * Bullet: they add to four pending sums, split by whether mass matters. Enabling and disabling put
 * the body into PhysicsWorld and take it out.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

btRigidBody* BulletBodyOf(Rigidbody& body) { return body.body_; }

Rigidbody::~Rigidbody() {
    if (registered_) PhysicsWorld::Get().RemoveBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(*this); }

void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(*this); }

Vec3 Rigidbody::velocity() const { return body_ ? FromBullet(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vec3& v) {
    velocity_ = v;
    if (!body_) return;
    body_->setLinearVelocity(ToBullet(v));
    PhysicsWorld::Get().NoteSpeedSet(*this);
    // Setting a velocity does not wake a sleeping body in Bullet, so a real speed must do it here.
    // Zero leaves a sleeper asleep.
    if (v != Vec3(0)) body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? FromBullet(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    angularVelocity_ = w;
    if (!body_) return;
    body_->setAngularVelocity(ToBullet(w));
    PhysicsWorld::Get().NoteSpeedSet(*this);
    if (w != Vec3(0)) body_->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    const float dt = Time::kFixedDeltaTime;
    switch (mode) {
        case ForceMode::Force:
            // Force over one step becomes an impulse: with a step of 0.02 s, 100 N would add 2
            // newton-seconds.
            pendingImpulse_ += force * dt;
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange_ += force;
            break;
        case ForceMode::Acceleration:
            pendingVelocityChange_ += force * dt;
            break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    const float dt = Time::kFixedDeltaTime;
    switch (mode) {
        case ForceMode::Force:
            pendingAngularImpulse_ += torque * dt;
            break;
        case ForceMode::Impulse:
            pendingAngularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            pendingAngularVelocityChange_ += torque;
            break;
        case ForceMode::Acceleration:
            pendingAngularVelocityChange_ += torque * dt;
            break;
    }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode) {
    AddForce(force, mode);
    // The arm runs from the object's position: a force of (0, 0, 10) applied 2 m along x gives a
    // torque of (0, -20, 0).
    AddTorque(glm::cross(worldPosition - transform().position(), force), mode);
}

void Rigidbody::MovePosition(const Vec3& position) {
    transform().SetPosition(position);
    gliding_ = true;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    transform().SetRotation(rotation);
    gliding_ = true;
}

// A kinematic body, or one without a Bullet body, never counts as asleep.
bool Rigidbody::IsSleeping() const { return body_ && !isKinematic && !body_->isActive(); }

void Rigidbody::WakeUp() {
    if (body_) body_->activate(true);
}
