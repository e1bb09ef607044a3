// Arrow buttons that scroll a horizontal list while they are held.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class ScrollRect;

class ScrollButtonController : public Component {
  public:
    Ref<ScrollRect> scrollRect;
    float scrollSpeed = 0.3f;  // normalised positions per second

    void OnHoldRightButtonDown();
    void OnHoldLeftButtonDown();
    void OnButtonUp();

  private:
    void StartScrolling(float direction);
    Routine Scroll(float direction);

    RoutineHandle scrolling;
};
