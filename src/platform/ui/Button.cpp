#include "platform/ui/Button.h"

#include "platform/GameObject.h"

bool Button::CanPress() const { return interactable && enabled() && gameObject().activeInHierarchy(); }

bool Button::Press() {
    if (!CanPress()) return false;
    onClick.Invoke();
    return true;
}
