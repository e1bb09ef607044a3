/*
 * Picks one camera from a shared list of enabled ones and copies its pose.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/GameObject.h"
#include "platform/camera/VirtualCamera.h"

std::vector<VirtualCamera*>& CameraBrain::Enabled() {
    // Created on first use, so it exists however early a caller asks for it.
    static std::vector<VirtualCamera*> enabled;
    return enabled;
}

VirtualCamera* CameraBrain::LiveCamera() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : Enabled()) {
        // The higher priority wins; between equals, the later activation does.
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->activationOrder() > best->activationOrder()))
            best = camera;
    }
    return best;
}

void CameraBrain::LateUpdate() {
    // With no camera enabled, the brain keeps its last pose.
    live_ = LiveCamera();
    if (VirtualCamera* camera = live_.get())
        transform().SetPositionAndRotation(camera->transform().position(), camera->transform().rotation());
}
