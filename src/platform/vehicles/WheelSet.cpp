/*
 * Builds a Bullet ray-cast vehicle under a body and ties its life to that body. Controllers call
 * Ensure every step, which normally finds the wheels in place and returns; after a change of
 * Bullet object it releases the old set and builds anew. The physics world then runs the
 * registered vehicle, which finds the ground through VehicleRaycaster. Release must take the
 * vehicle out of the world before destroying it.
 */
#include "platform/vehicles/WheelSet.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

// The wheels do the gripping; the body glides along what it rubs. Pushed at a wall on a
// slant, a body with grip would stand stuck to it under full throttle.
constexpr float kBodyFriction = 0.05f;

// Wheels stand on solid colliders only: never on trigger zones, never on their own body.
class VehicleRaycaster : public btVehicleRaycaster {
  public:
    VehicleRaycaster(btDynamicsWorld& world, const btCollisionObject& own) : world_(world), own_(own) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct SolidOnly : btCollisionWorld::ClosestRayResultCallback {
            SolidOnly(const btVector3& a, const btVector3& b, const btCollisionObject& self)
                : ClosestRayResultCallback(a, b), own(self) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                // A ray starts at the suspension mount, which may lie inside the vehicle's own
                // shell, so without this test a wheel could stand on its own body.
                if (object == &own || PhysicsWorld::IsTrigger(object)) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject& own;
        };
        SolidOnly ray(from, to, own_);
        world_.rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        auto* ground = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
        // Null tells Bullet the wheel hangs in the air. Only the closest hit counts, and it must
        // be a rigid body that pushes back.
        if (!ground || !ground->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        // Bullet gets the suspension length from this share of the ray. With rest length 0.35 and
        // radius 0.4 the ray is 0.75 long; a fraction of 0.8 puts the ground at 0.6, leaving a
        // suspension of 0.2.
        result.m_distFraction = ray.m_closestHitFraction;
        return ground;
    }

  private:
    btDynamicsWorld& world_;
    const btCollisionObject& own_;
};

WheelSet::WheelSet() = default;

WheelSet::~WheelSet() { Release(); }

bool WheelSet::Ensure(Rigidbody& body, std::span<const WheelPlacement> wheels, const WheelTuning& tuning) {
    btRigidBody* chassis = BulletBodyOf(body);
    // On this path the layout and tuning are not read, so changes to them wait for the next
    // rebuild.
    if (chassis && chassis == chassis_ && vehicle_ && PhysicsWorld::Get().HasWheels(*vehicle_)) return true;
    // Comes before the null check, so a body that has left the world does not keep its old wheels.
    Release();
    if (!chassis) return false;
    btDiscreteDynamicsWorld& world = PhysicsWorld::Get().dynamicsWorld();
    chassis_ = chassis;
    chassis->setFriction(kBodyFriction);
    raycaster_ = std::make_unique<VehicleRaycaster>(world, *chassis);
    btRaycastVehicle::btVehicleTuning bulletTuning;
    bulletTuning.m_suspensionStiffness = tuning.suspensionStiffness;
    bulletTuning.m_suspensionDamping = tuning.suspensionDamping;
    bulletTuning.m_suspensionCompression = tuning.suspensionCompression;
    bulletTuning.m_frictionSlip = tuning.frictionSlip;
    // In centimetres: a rest length of 0.35 allows 35, so a wheel can be pressed up all the way to
    // its mount.
    bulletTuning.m_maxSuspensionTravelCm = tuning.suspensionRestLength * 100;
    // Bullet clips each wheel's push at this; a loaded van needs far more than its default.
    bulletTuning.m_maxSuspensionForce = 1e6f;
    vehicle_ = std::make_unique<btRaycastVehicle>(bulletTuning, chassis, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);  // right x, up y, forward z, as our transforms
    for (const WheelPlacement& wheel : wheels) {
        btWheelInfo& info =
            vehicle_->addWheel(ToBullet(wheel.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                               tuning.suspensionRestLength, tuning.radius, bulletTuning, wheel.front);
        info.m_rollInfluence = tuning.rollInfluence;
    }
    PhysicsWorld::Get().AddWheels(*vehicle_, body);
    return true;
}

void WheelSet::StayAwake(Rigidbody& body, bool driven) {
    btRigidBody* chassis = BulletBodyOf(body);
    if (!chassis || body.isKinematic) return;
    // Forced, because Bullet's plain setter will not leave DISABLE_DEACTIVATION. Only that state
    // is undone, so a parked body already asleep is not woken.
    if (driven)
        chassis->forceActivationState(DISABLE_DEACTIVATION);
    else if (chassis->getActivationState() == DISABLE_DEACTIVATION)
        chassis->forceActivationState(ACTIVE_TAG);
}

// The vehicle holds plain pointers to the raycaster and is known to the world, so it is
// unregistered first and destroyed before the raycaster. With nothing built this does nothing.
void WheelSet::Release() {
    if (vehicle_) PhysicsWorld::Get().RemoveWheels(*vehicle_);
    vehicle_.reset();
    raycaster_.reset();
    chassis_ = nullptr;
}

// Reads the contacts of the last wheel rays cast; with no wheels built the answer is false.
bool WheelSet::anyWheelOnGround() const {
    for (int i = 0; i < wheelCount(); ++i)
        if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) return true;
    return false;
}
