#include "ambience/Pedestrian.h"

#include <algorithm>

#include "ambience/PedestrianSystemManager.h"
#include "ambience/Waypoint.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"

void Pedestrian::Start() {
    if (!anim) anim = gameObject().GetComponentInChildren<Animator>();
}

void Pedestrian::Update() {
    const float dt = Time::deltaTime();
    Transform& t = transform();
    const float speed = movementType == RUN ? runSpeed : walkSpeed;
    t.SetPosition(t.position() + t.forward() * (speed * dt));

    GameObject* heading = target.get();
    if (!heading) return;
    // Turned about its own up only: a waypoint set higher or lower does not tip it over.
    const Vec3 up = t.up();
    Vec3 toTarget = heading->transform().position() - t.position();
    toTarget -= up * glm::dot(toTarget, up);
    // Standing on its waypoint there is no way to look: it keeps its heading.
    if (glm::dot(toTarget, toTarget) < 1e-8f) return;
    const Quat look = glm::quatLookAtLH(glm::normalize(toTarget), up);
    Quat now = t.rotation();
    // The short way round: q and -q are the same turn.
    const Quat goal = glm::dot(now, look) < 0 ? -look : look;
    // A long frame must not swing it past the target.
    const float blend = std::clamp(rotationSpeed * dt, 0.0f, 1.0f);
    t.SetRotation(glm::normalize(now * (1 - blend) + goal * blend));
}

void Pedestrian::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag != "Waypoint" || &other.gameObject() != target.get()) return;
    const auto* point = other.GetComponent<Waypoint>();
    target = point ? point->GetNextWaypoint() : nullptr;
}

void Pedestrian::DestroyPedestrian(PedestrianSystemManager* manager) {
    if (isDestroyed_) return;
    isDestroyed_ = true;
    // A pedestrian put in the scene by hand was never counted.
    if (manager) manager->curPedestiansSpawned = std::max(0, manager->curPedestiansSpawned - 1);
    if (manager && manager->KeepForReuse(*this)) return;
    GameObject::Destroy(&gameObject());
}

void Pedestrian::ReturnToCity() {
    isDestroyed_ = false;
    target = nullptr;
}
