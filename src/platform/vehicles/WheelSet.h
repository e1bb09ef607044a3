// The ray-cast wheels under a vehicle's body: Bullet's ray-cast vehicle, run by
// the physics world each step, rebuilt whenever the body's Bullet object
// changes, and dropped with the controller or the body. Platform sources only:
// the controllers wrap it.
#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <span>

#include "platform/Math.h"

class Rigidbody;
class VehicleRaycaster;

struct WheelPlacement {
    Vec3 connection;  // in the body object's space, where the suspension is mounted
    bool front;
};

struct WheelTuning {
    float radius = 0.4f;
    float suspensionRestLength = 0.35f;
    float suspensionStiffness = 40;
    float suspensionDamping = 4;
    float suspensionCompression = 3;
    float frictionSlip = 3;
    float rollInfluence = 0.1f;
};

class WheelSet {
  public:
    WheelSet();
    ~WheelSet();

    // Makes sure the wheels sit under the body's current Bullet object; false
    // while the body is out of the world.
    bool Ensure(Rigidbody& body, std::span<const WheelPlacement> wheels, const WheelTuning& tuning);
    void Release();
    // A driven vehicle never sleeps (a sleeping chassis would leave its wheels
    // hanging when the player drives off); one nobody drives may, and while it
    // sleeps the physics world casts none of its wheel rays.
    void StayAwake(Rigidbody& body, bool driven);

    btRaycastVehicle* vehicle() const { return vehicle_.get(); }
    int wheelCount() const { return vehicle_ ? vehicle_->getNumWheels() : 0; }
    bool anyWheelOnGround() const;

  private:
    btRigidBody* chassis_ = nullptr;
    std::unique_ptr<VehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};
