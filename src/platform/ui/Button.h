// A pressable UI element. A press reaches the listeners only while the button
// is interactable and its object is active in the hierarchy.
#pragma once

#include "platform/Component.h"
#include "platform/ui/EventList.h"

class Button : public Component {
public:
    EventList<> onClick;
    bool interactable = true;

    bool CanPress() const;
    // The player's tap; false when the button could not be pressed.
    bool Press();
};
