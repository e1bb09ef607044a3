// The real camera: each frame it takes the pose of the live virtual camera
// (see VirtualCamera), after everything else has moved.
#pragma once

#include <vector>

#include "platform/Component.h"

class VirtualCamera;

class CameraBrain : public Component {
  public:
    static VirtualCamera* LiveCamera();

    VirtualCamera* liveCamera() const { return live_.get(); }
    void LateUpdate() override;

  private:
    friend class VirtualCamera;
    static std::vector<VirtualCamera*>& Enabled();

    Ref<VirtualCamera> live_;
};
