// Base of the shapes that give an object a physical presence: solid, or a
// trigger zone that reports what enters and leaves it. A collider at or below
// an object with a Rigidbody is a part of that body and moves with it; any
// other collider stands where its object is, and follows it when code moves it.
//
// A trigger zone reports every solid collider that comes into it, static ones
// included (a zone moved over a parked car sees it), but never a part of its
// own body, nor another zone unless it is set to see zones. OnTriggerEnter/Exit reach the components of both
// objects, and of the object carrying each side's body. Disabling a collider
// or deactivating its object takes it out of the world without an exit; if it
// comes back while still inside a zone, that is a new enter.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

class Rigidbody;
class btCollisionShape;
class btCollisionObject;

class Collider : public Component {
  public:
    ~Collider() override;

    // The body this collider moves with: the nearest enabled Rigidbody at or
    // above its object, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    using ShapeKey = std::array<float, 4>;
    // The fields that make the shape; a change rebuilds it.
    virtual ShapeKey shapeKey() const = 0;
    // A new Bullet shape for the current fields at this world scale; the caller owns it.
    virtual btCollisionShape* CreateShape(const Vec3& scale) const = 0;
    // Concave shapes cannot move with a body.
    virtual bool canMove() const { return true; }

  private:
    friend class PhysicsWorld;
    friend class PhysicsEvents;

    bool registered_ = false;
    bool membershipStale_ = false;  // the body it belongs to must be looked at again
    btCollisionShape* shape_ = nullptr;
    btCollisionObject* object_ = nullptr;  // own static object or trigger ghost; null when part of a body
    Rigidbody* partOf_ = nullptr;
    Rigidbody* attached_ = nullptr;
    Vec3 builtScale_{1, 1, 1};
    uint64_t syncedVersion_ = 0;
    GameObject* syncedParent_ = nullptr;
    // What the shape and the world's object were built for. Every step compares these with the
    // fields below and a shape's own (which follow them), so for a city's colliders they lie
    // together, on as few cache lines as can be.
    bool builtAsTrigger_ = false;
    bool builtSeesZones_ = false;
    ShapeKey builtKey_{};
    Vec3 builtCenter_{0, 0, 0};

  public:
    // Fields are read at every physics step and query: set them any time. A
    // trigger prop that is hit turns solid by clearing isTrigger.
    bool isTrigger = false;
    // A zone that also reports other zones coming in and going out (a spawner
    // watching waypoints). Only the watching zone is told of them.
    bool seesZones = false;
    // A zone reports only colliders on these layers: a level's marker zones
    // leave the city's traffic and pedestrians out.
    uint32_t triggerLayers = 0xFFFFFFFFu;
    Vec3 center{0, 0, 0};  // in the object's own space
};
