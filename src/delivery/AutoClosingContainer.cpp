/*
 * Flips between open and shut on each press, and lets a delayed routine do the shutting if nobody
 * presses again.
 */
#include "delivery/AutoClosingContainer.h"

void AutoClosingContainer::Awake() { SetOutline(false); }

void AutoClosingContainer::Interact() {
    isOpen_ = !isOpen_;
    ShowState();
    Pressed();
    // Without this stop, an earlier countdown could shut a lid that was closed and reopened
    // meanwhile.
    if (autoClose_) StopRoutine(autoClose_);
    autoClose_ = {};
    if (isOpen_) autoClose_ = StartRoutine(AutoClose());
}

Routine AutoClosingContainer::AutoClose() {
    co_await Wait(autoCloseDelay);
    isOpen_ = false;
    ShowState();
    autoClose_ = {};
    ClosedByItself();
}

void AutoClosingContainer::ShowState() {
    if (animator) animator->SetBool("IsOpen", isOpen_);
}

void AutoClosingContainer::SetOutline(bool on) {
    for (size_t i = 0; i < outline.size() && i < 2; ++i)
        if (outline[i]) outline[i]->SetEnabled(on);
}
