// A pressable UI element. A press reaches the listeners only while the button
// is interactable and its object is active in the hierarchy. Pressing down
// and letting go are events of their own, for buttons that act while held
// (an arrow that scrolls a list); a held button hidden or switched off is let
// go, so nothing it started keeps running unseen.
#pragma once

#include "platform/Component.h"
#include "platform/ui/EventList.h"

class Button : public Component {
public:
    EventList<> onClick;
    EventList<> onPointerDown;
    EventList<> onPointerUp;
    bool interactable = true;

    bool CanPress() const;
    // The player's tap; false when the button could not be pressed.
    bool Press();
    // The finger comes down on the button; false when it could not be pressed.
    bool PointerDown();
    // The finger leaves it; nothing happens unless it was down.
    void PointerUp();
    bool held() const { return held_; }

    void OnDisable() override;

private:
    bool held_ = false;
};
