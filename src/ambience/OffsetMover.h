// Scrolls its renderer's main texture sideways, forever.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class Renderer;

class OffsetMover : public Component {
  public:
    float scrollSpeed = 0.5f;

    void Start() override;
    void Update() override;

  private:
    Ref<Renderer> renderer_;
};
