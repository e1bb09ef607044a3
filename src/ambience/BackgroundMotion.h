// A background that breathes: its scale swells and settles on a triangle wave,
// and it may drift on a circle and turn slowly.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class BackgroundMotion : public Component {
  public:
    float zoomSpeed = 0.2f;
    float zoomAmount = 0.1f;
    bool enablePan = false;
    Vec2 panSpeed{0.1f, 0.05f};
    bool enableRotation = false;
    float rotationSpeed = 5;  // degrees per second

    void Start() override;
    void Update() override;

  private:
    Vec3 initialScale_{1, 1, 1};
    Vec3 startPosition_{0, 0, 0};
};
