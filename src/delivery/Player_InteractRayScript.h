// The rider's look-and-press interaction: a ray from the on-foot camera finds
// a lid or door, the action button uses it, and one second after each press
// the parcel moves between the rider's hands and the vehicle.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Button.h"

class IInteractable;
class TpsController_Custom;

class Player_InteractRayScript : public Component {
  public:
    static inline Ref<Player_InteractRayScript> instance;

    float rayDistance = 3;
    uint32_t interactLayer = LayerMask::kEverything;
    Ref<Button> actionButton;
    Ref<GameObject> playerCamera;
    Ref<TpsController_Custom> _tpsController_Custom;
    bool emptyhand = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void InteractPressed();

  private:
    void RaycastCheck();
    void ClearCurrent();
    void MoveParcel();
    void ShowHeldItem(bool shown);
    IInteractable* current() const;

    Ref<Component> currentInteractable;
    bool listenerAttached = false;
};
