/*
 * Puts taps and press-downs behind one check, while a release depends only on an earlier
 * press-down.
 */
#include "platform/ui/Button.h"

#include "platform/GameObject.h"

bool Button::CanPress() const { return interactable && enabled() && gameObject().activeInHierarchy(); }

bool Button::Press() {
    if (!CanPress()) return false;
    onClick.Invoke();
    return true;
}

bool Button::PointerDown() {
    if (!CanPress()) return false;
    held_ = true;
    onPointerDown.Invoke();
    return true;
}

void Button::PointerUp() {
    if (!held_) return;
    // Cleared before the listeners run, so one that disables the button cannot raise a second
    // release.
    held_ = false;
    onPointerUp.Invoke();
}

void Button::OnDisable() { PointerUp(); }
