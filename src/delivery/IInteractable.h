// What the rider's look-and-press ray can use: the bag lid and the van doors.
#pragma once

#include <string>

class IInteractable {
  public:
    virtual ~IInteractable() = default;
    virtual void OnFocus() = 0;
    virtual void OnLoseFocus() = 0;
    virtual void Interact() = 0;
    virtual bool IsOpen() const = 0;
    virtual std::string GetActionText() const = 0;
};
