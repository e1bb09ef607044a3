/*
 * Ties a collider's life to the one PhysicsWorld: enabling adds it, disabling it or destroying it
 * while registered takes it out.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"

Collider::~Collider() {
    if (registered_) PhysicsWorld::Get().RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return PhysicsWorld::Get().AttachedBodyOf(*this); }

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(*this); }
