#include "platform/view/ViewCamera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"

namespace {
constexpr float kMinZoom = 0.3f, kMaxZoom = 4;
constexpr float kFieldOfView = 50;
constexpr float kNear = 0.3f, kFar = 4000;

const GameObject* FirstPlayer() {
    for (const auto& object : Engine::Get().objects())
        if (object && object->activeInHierarchy() && !object->destroyRequested() && object->tag == "Player")
            return object.get();
    return nullptr;
}
}  // namespace

ViewPose ViewCamera::Frame() {
    const Transform* followed = nullptr;
    if (const VirtualCamera* live = CameraBrain::LiveCamera()) {
        source_ = Source::LiveCamera;
        followed = &live->transform();
    } else if (const GameObject* player = FirstPlayer()) {
        source_ = Source::Player;
        followed = &player->transform();
    } else {
        source_ = Source::None;
    }

    Vec3 place{0, 0, 0};
    if (followed) {
        place = followed->position();
        Vec3 flat = followed->forward();
        flat.y = 0;
        if (glm::length(flat) > 1e-3f) heading_ = glm::normalize(flat);
    }
    if (source_ == Source::LiveCamera && mode == Mode::Chase) return {place, place + followed->forward()};
    if (source_ == Source::LiveCamera) place += heading_ * lookAhead;
    return {place - heading_ * (back * zoom) + kUp * (height * zoom), place};
}

void ViewCamera::Zoom(float factor) { zoom = std::clamp(zoom * factor, kMinZoom, kMaxZoom); }

void ViewCamera::ToggleMode() { mode = mode == Mode::Overhead ? Mode::Chase : Mode::Overhead; }

glm::mat4 ViewCamera::ViewProjection(const ViewPose& pose, float aspect) {
    Vec3 look = pose.target - pose.eye;
    if (glm::length(look) < 1e-4f) look = kForward;
    // Looking straight down, "up" on screen is the way ahead instead of the sky.
    const Vec3 up = glm::length(glm::cross(glm::normalize(look), kUp)) < 1e-3f ? kForward : kUp;
    return glm::perspective(glm::radians(kFieldOfView), aspect, kNear, kFar) *
           glm::scale(glm::mat4(1), Vec3(-1, 1, 1)) * glm::lookAt(pose.eye, pose.eye + look, up);
}
