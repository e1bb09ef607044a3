/*
 * Runs a scrolling routine while an arrow is held, moving the list each frame by speed, direction
 * and frame time. At 0.3 positions per second a full pass takes about 3.3 seconds.
 */
#include "frontend/ScrollButtonController.h"

#include <algorithm>

#include "platform/Time.h"
#include "platform/ui/ScrollRect.h"

void ScrollButtonController::OnHoldRightButtonDown() { StartScrolling(+1); }
void ScrollButtonController::OnHoldLeftButtonDown() { StartScrolling(-1); }

void ScrollButtonController::OnButtonUp() {
    if (scrolling) StopRoutine(scrolling);
    scrolling = {};
}

void ScrollButtonController::StartScrolling(float direction) {
    // Ends a running scroll first, so two routines do not move the list together.
    OnButtonUp();
    scrolling = StartRoutine(Scroll(direction));
}

Routine ScrollButtonController::Scroll(float direction) {
    for (;;) {
        if (ScrollRect* view = scrollRect.get()) {
            float at = view->horizontalNormalizedPosition() + scrollSpeed * direction * Time::deltaTime();
            view->SetHorizontalNormalizedPosition(std::clamp(at, 0.0f, 1.0f));
        }
        co_await NextFrame();
    }
}
