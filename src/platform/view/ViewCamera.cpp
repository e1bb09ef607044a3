#include "platform/view/ViewCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {
constexpr float kMinZoom = 0.3f, kMaxZoom = 4;
constexpr float kFieldOfView = 50;
constexpr float kNear = 0.3f, kFar = 4000;
// How far short of a wall the chase eye stops, so the near plane does not cut into it.
constexpr float kWallMargin = 0.4f;
// A chase eye pushed in close by a wall rises to look down over the subject instead.
constexpr float kCloseHeight = 5;

const GameObject* FirstPlayer() {
    for (const auto& object : Engine::Get().objects())
        if (object && object->activeInHierarchy() && !object->destroyRequested() && object->tag == "Player")
            return object.get();
    return nullptr;
}

bool IsPartOf(const Collider* collider, const GameObject& subject) {
    for (const GameObject* at = collider ? &collider->gameObject() : nullptr; at; at = at->parent())
        if (at == &subject) return true;
    return false;
}

// The first solid thing between `from` and `to` that is not the subject: the free length of the way.
float FreeLength(const Vec3& from, const Vec3& to, const GameObject& subject) {
    const float length = glm::distance(from, to);
    if (length < 1e-3f) return length;
    const Vec3 direction = (to - from) / length;
    float travelled = 0;
    for (int tries = 0; tries < 4 && travelled < length; ++tries) {
        RaycastHit hit;
        if (!Physics::Raycast(from + direction * travelled, direction, length - travelled, hit)) return length;
        if (!IsPartOf(hit.collider, subject)) return travelled + hit.distance;
        travelled += hit.distance + 0.05f;  // through the subject's own shell
    }
    return length;
}

float Flat(const Vec3& v) { return glm::length(Vec2(v.x, v.z)); }
}  // namespace

void ViewCamera::Follow(const GameObject* subject, float nearness) {
    if (subject_.get() != subject) chasing_ = false;
    subject_ = const_cast<GameObject*>(subject);
    nearness_ = nearness;
}

ViewPose ViewCamera::Chase(const GameObject& subject, float dt) {
    const Vec3 at = subject.transform().position();
    const Vec3 look = at + kUp * chaseLookHeight;
    const Vec3 wanted = at - heading_ * (chaseBack * zoom) + kUp * (chaseHeight * zoom);
    const float t = chasing_ && dt > 0 ? 1.0f - std::exp(-chaseRate * dt) : 1.0f;
    chaseEye_ = chasing_ ? chaseEye_ + (wanted - chaseEye_) * t : wanted;
    chasing_ = true;
    // Never further round than straight behind, and never closer than its distance: the easing
    // swings the view through a turn without cutting across the subject.
    Vec3 eye = chaseEye_;
    if (Flat(eye - at) < chaseClosest) {
        Vec3 away = eye - at;
        away.y = 0;
        away = Flat(away) > 1e-3f ? glm::normalize(away) : -heading_;
        eye = Vec3(at.x, eye.y, at.z) + away * chaseClosest;
    }
    // A wall between: the eye comes in short of it, and up over the subject if that brings it close.
    const float free = FreeLength(look, eye, subject);
    const float full = glm::distance(look, eye);
    if (free < full) {
        eye = look + (eye - look) * (std::max(0.0f, free - kWallMargin) / full);
        if (Flat(eye - at) < chaseClosest) {
            const Vec3 over = look + kUp * kCloseHeight;
            eye = look + (over - look) * (std::max(0.0f, FreeLength(look, over, subject) - kWallMargin) / kCloseHeight);
        }
    }
    return {eye, look + heading_ * lookAhead};
}

ViewPose ViewCamera::Frame(float dt) {
    const GameObject* subject = subject_.get();
    if (subject && !subject->activeInHierarchy()) subject = nullptr;
    const Transform* followed = nullptr;
    if (subject) {
        source_ = Source::Subject;
        followed = &subject->transform();
    } else if (const VirtualCamera* live = CameraBrain::LiveCamera()) {
        source_ = Source::LiveCamera;
        followed = &live->transform();
    } else if (const GameObject* player = FirstPlayer()) {
        source_ = Source::Player;
        followed = &player->transform();
    } else {
        source_ = Source::None;
    }
    if (source_ != Source::Subject) chasing_ = false;

    Vec3 place{0, 0, 0};
    if (followed) {
        place = followed->position();
        Vec3 flat = followed->forward();
        flat.y = 0;
        if (glm::length(flat) > 1e-3f) {
            flat = glm::normalize(flat);
            // The subject's own heading, eased a little so a wobble of the wheel does not swing the map.
            const float t = source_ == Source::Subject && dt > 0 ? 1.0f - std::exp(-headingRate * dt) : 1.0f;
            const Vec3 eased = heading_ + (flat - heading_) * t;
            heading_ = glm::length(eased) > 1e-3f ? glm::normalize(eased) : flat;
        }
    }
    if (source_ == Source::Subject && mode == Mode::Chase) return Chase(*subject, dt);
    if (source_ == Source::LiveCamera && mode == Mode::Chase) return {place, place + followed->forward()};
    float away = zoom;
    if (source_ == Source::Subject) {
        // Straight over the subject, looking on ahead of it: from behind, a building at its
        // back would stand between the eye and the subject whenever it rides away from a wall.
        away *= nearness_;
        return {place + kUp * (height * away), place + heading_ * (lead * away)};
    }
    if (source_ == Source::LiveCamera) place += heading_ * lookAhead;
    return {place - heading_ * (back * away) + kUp * (height * away), place};
}

void ViewCamera::Zoom(float factor) { zoom = std::clamp(zoom * factor, kMinZoom, kMaxZoom); }


glm::mat4 ViewCamera::ViewProjection(const ViewPose& pose, float aspect) {
    Vec3 look = pose.target - pose.eye;
    if (glm::length(look) < 1e-4f) look = kForward;
    // Looking straight down, "up" on screen is the way ahead instead of the sky.
    const Vec3 up = glm::length(glm::cross(glm::normalize(look), kUp)) < 1e-3f ? kForward : kUp;
    return glm::perspective(glm::radians(kFieldOfView), aspect, kNear, kFar) *
           glm::scale(glm::mat4(1), Vec3(-1, 1, 1)) * glm::lookAt(pose.eye, pose.eye + look, up);
}
