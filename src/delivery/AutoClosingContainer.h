// A lid or door that each press opens or closes, that shuts by itself a
// while after opening, and that lights its outline while the rider looks at it.
#pragma once

#include <vector>

#include "delivery/IInteractable.h"
#include "platform/Component.h"
#include "platform/animation/Animator.h"
#include "platform/render/Outline.h"

class AutoClosingContainer : public Component, public IInteractable {
  public:
    Ref<Animator> animator;
    std::vector<Ref<Outline>> outline;
    float autoCloseDelay = 2;

    void Awake() override;
    void OnFocus() override { SetOutline(true); }
    void OnLoseFocus() override { SetOutline(false); }
    void Interact() override;
    bool IsOpen() const override { return isOpen_; }
    std::string GetActionText() const override { return isOpen_ ? "CLOSE DOOR" : "OPEN DOOR"; }

  protected:
    virtual void Pressed() {}
    virtual void ClosedByItself() {}

  private:
    Routine AutoClose();
    void SetOutline(bool on);
    void ShowState();
    bool isOpen_ = false;
    RoutineHandle autoClose_;
};
