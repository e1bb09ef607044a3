#include "player/BikeSmartReset.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kFirstRing = 2.0f;
constexpr float kProbeHeight = 5.0f;
constexpr float kProbeLength = 10.0f;
constexpr float kSeatHeight = 1.2f;
constexpr float kClearanceHeight = 1.0f;
constexpr float kLiftInPlace = 2.0f;

// The shortest turn that takes world up onto `normal`.
Quat UpTo(const Vec3& normal) { return Quat(kUp, glm::normalize(normal)); }

// Where the bike points along the ground, whatever it lies on.
Vec3 HeadingOf(const Quat& rotation) {
    Vec3 heading = rotation * kForward;
    heading.y = 0;
    if (glm::length(heading) < 1e-4f) {
        heading = rotation * kUp;
        heading.y = 0;
    }
    return glm::length(heading) < 1e-4f ? kForward : glm::normalize(heading);
}
}  // namespace

// The test sphere reaches below the road surface and, on the first ring, into
// the bike itself: neither the road nor the bike may count as standing there,
// or no spot would ever be free.
bool BikeSmartReset::IsAreaClear(const Vec3& point) const {
    for (Collider* other :
         Physics::OverlapSphere(point + Vec3(0, kClearanceHeight, 0), checkRadius, ~roadLayer)) {
        if (rb && other->attachedRigidbody() == rb.get()) continue;
        return false;
    }
    return true;
}

void BikeSmartReset::ResetBike() {
    CB_CHECK_OR_RETURN(rb, "Bike reset without a body");
    rb->SetVelocity(Vec3(0));
    rb->SetAngularVelocity(Vec3(0));
    Transform& bike = rb->transform();
    const Vec3 p = transform().position();
    const Quat q = transform().rotation();
    // A fallen bike comes back on its wheels: only its heading is kept, and the
    // rings are searched flat along the ground.
    const Vec3 heading = HeadingOf(q);
    const Quat upright = glm::angleAxis(std::atan2(heading.x, heading.z), kUp);
    // A ring step of 0 or less would never leave the first ring.
    if (stepRadius > 0 && angleSteps > 0) {
        for (float r = kFirstRing; r <= maxRadius; r += stepRadius) {
            for (int i = 0; i < angleSteps; ++i) {
                const float turn = glm::radians(360.0f / angleSteps * i);
                const Vec3 d = glm::angleAxis(turn, kUp) * heading;
                RaycastHit hit;
                if (!Physics::Raycast(p + d * r + Vec3(0, kProbeHeight, 0), -kUp, kProbeLength, hit,
                                      roadLayer))
                    continue;
                if (!IsAreaClear(hit.point)) continue;
                bike.SetPositionAndRotation(hit.point + Vec3(0, kSeatHeight, 0), UpTo(hit.normal) * upright);
                return;
            }
        }
    } else {
        Log::Warning("Bike reset with stepRadius " + std::to_string(stepRadius) + " and angleSteps " +
                     std::to_string(angleSteps) + ": lifted in place");
    }
    bike.SetPosition(p + Vec3(0, kLiftInPlace, 0));
}
