#include "ambience/StreetPoleSwap.h"

#include <glm/geometric.hpp>

#include "ambience/ReusableStreetPole.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Collision.h"

void StreetPoleSwap::OnCollisionEnter(const Collision& collision) {
    if (used_ || !collision.gameObject || collision.gameObject->tag != "Player" || !collision.rigidbody) return;
    if (!dynamicPole) {
        if (!noCopyLogged_) Log::Warning("Street pole '" + gameObject().name + "' has no loose copy; it stays up");
        noCopyLogged_ = true;
        return;
    }
    // The speed it came in at: after the hit the body has already been slowed by the pole.
    const float speed = glm::length(collision.relativeVelocity);
    if (speed < minHitSpeed) return;
    used_ = true;
    // The contact normal points into the pole; n points out of it, towards what hit it,
    // so the push below sends the pole on the way the hit was going.
    const Vec3 n = -collision.GetContact(0).normal;
    const Vec3 up = kUp;
    const Vec3 force = (up * upwardForce - n) * speed * forceMultiplier;
    const Vec3 torque = glm::cross(n, up) * speed * torqueMultiplier;
    dynamicPole->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    dynamicPole->Activate(force, torque);
    gameObject().SetActive(false);
    Invoke("ResetStatic", 7, [this] { ResetStatic(); });
}

void StreetPoleSwap::ResetStatic() {
    used_ = false;
    gameObject().SetActive(true);
}
