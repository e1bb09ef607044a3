/*
 * Moves the object by spending a distance budget each frame, so its speed does not depend on how
 * the points are spaced.
 */
#include "mission/RouteRider.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/GameObject.h"
#include "platform/Time.h"

void RouteRider::OnEnable() {
    next = 0;
    if (route.empty()) return;
    transform().SetPosition(route[0]);
    next = 1;
}

void RouteRider::Update() {
    float budget = speed * Time::deltaTime();
    // With a budget of 4, a point 1 away is reached and the other 3 go towards the next.
    while (budget > 0 && next < route.size()) {
        Vec3 here = transform().position();
        Vec3 toward = route[next] - here;
        float distance = glm::length(toward);
        // Repeated points have distance 0 and end here, so the division below never sees zero.
        if (distance <= budget) {
            transform().SetPosition(route[next]);
            budget -= distance;
            ++next;
            continue;
        }
        Vec3 direction = toward / distance;
        transform().SetPosition(here + direction * budget);
        if (glm::length(Vec3(direction.x, 0, direction.z)) > 1e-4f)
            transform().SetRotation(glm::quatLookAt(-glm::normalize(Vec3(direction.x, 0, direction.z)), kUp));
        budget = 0;
    }
}
