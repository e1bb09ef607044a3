/*
 * Casts a ray from the camera every frame and keeps the lid or door it hits as the current
 * interactable, showing the action button only while there is one. A press uses that object at
 * once and schedules the parcel move for a second later. The move then swaps the parcel between
 * hands and vehicle, keeping emptyhand, the rider's havingParcel and the vehicles' havingParcel in
 * step. Delivery_Destination also writes emptyhand and the rider's flag, so both classes must
 * agree on them.
 */
#include "delivery/Player_InteractRayScript.h"

#include <glm/geometric.hpp>

#include "delivery/IInteractable.h"
#include "mission/Level_KVR.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/BikeControl_Handler.h"
#include "player/CarController_Handler.h"
#include "player/PlayerActivate_KVR.h"
#include "player/TpsController_Custom.h"

namespace {
// Returns the first component in list order that implements the interface, so a second one on the
// same object is not reached.
IInteractable* InteractableOn(GameObject& object) {
    for (const auto& c : object.components())
        if (auto* interactable = dynamic_cast<IInteractable*>(c.get())) return interactable;
    return nullptr;
}

// Writes the flag to both the current van and the current bike where they exist, so the caller
// need not know which vehicle is in use.
void SetVehicleParcel(bool stowed) {
    auto* player = PlayerActivate_KVR::instance.get();
    if (!player) return;
    if (player->currentPlayer)
        if (auto* van = player->currentPlayer->GetComponent<CarController_Handler>())
            van->havingParcel = stowed;
    if (player->CurrentbikePlayer)
        if (auto* bike = player->CurrentbikePlayer->GetComponent<BikeControl_Handler>())
            bike->havingParcel = stowed;
}
}  // namespace

void Player_InteractRayScript::Awake() {
    if (!instance) instance = this;
}

void Player_InteractRayScript::OnEnable() {
    // OnEnable can run again after a disable; without this guard each run would add another
    // listener, and one press would count several times.
    if (listenerAttached) return;
    listenerAttached = true;
    if (!actionButton) return;
    actionButton->gameObject().SetActive(false);
    actionButton->onClick.AddListener([this] { InteractPressed(); });
}

void Player_InteractRayScript::Update() { RaycastCheck(); }

IInteractable* Player_InteractRayScript::current() const {
    Component* c = currentInteractable.get();
    return c ? dynamic_cast<IInteractable*>(c) : nullptr;
}

void Player_InteractRayScript::RaycastCheck() {
    if (!playerCamera) return;
    Vec3 origin = playerCamera->transform().position();
    Vec3 direction = playerCamera->transform().forward();
    float length = glm::length(direction);
    // A direction of almost no length becomes zero instead of being divided by a tiny number.
    direction = length < 0.00001f ? Vec3(0) : direction / length;
    RaycastHit hit;
    IInteractable* found = nullptr;
    // Lids and doors are trigger shapes, so that they never push the vehicle they sit on.
    if (Physics::Raycast(origin, direction, rayDistance, hit, interactLayer, true))
        found = InteractableOn(hit.collider->gameObject());
    if (!found) {
        ClearCurrent();
        return;
    }
    // Focus calls go out only when the target changes, so looking steadily at one lid calls
    // OnFocus once. The old target loses focus before the new one gains it.
    if (found != current()) {
        ClearCurrent();
        // IInteractable is not a Component, so this casts across to the object's Component side,
        // which Ref can hold; current() casts back.
        currentInteractable = dynamic_cast<Component*>(found);
        found->OnFocus();
    }
    if (actionButton) actionButton->gameObject().SetActive(true);
}

void Player_InteractRayScript::ClearCurrent() {
    if (IInteractable* c = current()) c->OnLoseFocus();
    currentInteractable.reset();
    if (actionButton) actionButton->gameObject().SetActive(false);
}

void Player_InteractRayScript::InteractPressed() {
    if (IInteractable* c = current()) c->Interact();
    Invoke("delay", 1.0f, [this] { MoveParcel(); });
}

void Player_InteractRayScript::MoveParcel() {
    TpsController_Custom* rider = _tpsController_Custom.get();
    if (!rider) return;
    // The hands are examined when the delay ends, not at the press. If emptyhand is false and the
    // rider has no parcel either, neither branch runs and nothing moves.
    if (emptyhand) {
        SetVehicleParcel(false);
        ShowHeldItem(true);
        emptyhand = false;
        rider->havingParcel = true;
    } else if (rider->havingParcel) {
        ShowHeldItem(false);
        SetVehicleParcel(true);
        emptyhand = true;
        rider->havingParcel = false;
    }
}

// The selected level's item type chooses the model: 0 is the pizza and 1 the bag. Any other type
// shows nothing, though MoveParcel still changes its flags.
void Player_InteractRayScript::ShowHeldItem(bool shown) {
    auto* level = Level_KVR::instance.get();
    TpsController_Custom* rider = _tpsController_Custom.get();
    if (!level || !rider) return;
    int index = Level_KVR::seletedLevelIndex;
    if (index < 0 || index >= static_cast<int>(level->allLevels.size())) return;
    int itemType = level->allLevels[index].item_type;
    if (itemType == 0)
        rider->Hold_Pizza(shown);
    else if (itemType == 1)
        rider->Hold_Bag(shown);
}
