#include "platform/view/ViewCamera.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"

namespace {
constexpr float kMinZoom = 0.3f, kMaxZoom = 4;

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
