// What a solid contact tells the components on both objects: who was hit and
// how hard, and where the bodies first touched.
#pragma once

#include <vector>

#include "platform/Math.h"

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    // Points from the other collider towards the receiving one: a body landing
    // on the ground is told "up".
    Vec3 normal{0, 1, 0};
    float separation = 0;  // negative while the shapes overlap
};

struct Collision {
    Collider* collider = nullptr;  // the other collider
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body, or null when it is static
    // The other body's velocity minus the receiving one's, as they were just
    // before they met: the speed of the hit, not what is left after it.
    Vec3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;  // never empty

    const ContactPoint& GetContact(size_t index) const {
        return contacts[index < contacts.size() ? index : 0];
    }
};
