// The smooth gauge on the driving overlay: chases speed / maxSpeed, covering
// frame time / fillSpeed of the remaining distance each frame.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class Image;

class SpeedBasedFill : public Component {
  public:
    Ref<Image> fillImage;
    float speed = 0;
    float maxSpeed = 100;
    float fillSpeed = 0.2f;

    void Start() override;
    void Update() override;

  private:
    Routine FillTo(float from, float target);

    float targetFillAmount = 0;
    RoutineHandle fillRoutine;
};
