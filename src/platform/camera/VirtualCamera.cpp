/*
 * Enabling a camera adds it to CameraBrain's shared list under a fresh, rising number; disabling
 * takes it out again.
 */
#include "platform/camera/VirtualCamera.h"

#include <algorithm>

#include "platform/camera/CameraBrain.h"

namespace {
// Starts at 1, so 0 means never enabled.
uint64_t nextActivation = 1;
}  // namespace

bool VirtualCamera::isLive() const { return CameraBrain::LiveCamera() == this; }

void VirtualCamera::OnEnable() {
    activationOrder_ = nextActivation++;
    CameraBrain::Enabled().push_back(this);
}

void VirtualCamera::OnDisable() {
    auto& enabled = CameraBrain::Enabled();
    enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
}
