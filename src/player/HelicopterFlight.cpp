/*
 * Turns the three control inputs into a wanted velocity and turn rate on each physics step, easing
 * the body toward the first and setting the second outright.
 */
#include "player/HelicopterFlight.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"

void HelicopterFlight::Awake() { body = GetComponent<Rigidbody>(); }

void HelicopterFlight::FixedUpdate() {
    if (!body) return;
    // Parked or frozen by a hard stop, it is an ordinary body that falls and rests.
    const bool flying = canControl && !body->isKinematic;
    body->useGravity = !flying;
    if (!flying) return;

    const float dt = Time::fixedDeltaTime();
    const float lift = std::clamp(liftInput, -1.0f, 1.0f);
    const float yaw = std::clamp(yawInput, -1.0f, 1.0f);
    const float ahead = std::clamp(forwardInput, -1.0f, 1.0f);

    Vec3 heading = transform().forward();
    heading.y = 0;
    // A nose pointing straight up or down leaves no horizontal part to normalise, so a fixed
    // heading stands in.
    heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : kForward;
    const Vec3 wanted = heading * (ahead * cruiseSpeed) + kUp * (lift * climbSpeed);
    // At 3 per second and a 0.02 s step the blend is 0.06; the cap at 1 prevents overshooting on
    // long steps.
    const float blend = std::clamp(responsiveness * dt, 0.0f, 1.0f);
    body->SetVelocity(body->velocity() + (wanted - body->velocity()) * blend);
    body->SetAngularVelocity(kUp * glm::radians(yaw * yawRate));
}
