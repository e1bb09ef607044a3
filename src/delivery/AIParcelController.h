// A person at a stop: the restaurant worker who hands the parcel over or the
// customer who takes it. Each acts once, waits, then walks off and leaves.
#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RigBuilder.h"
#include "platform/navigation/NavMeshAgent.h"

enum class ParcelState { TakeParcel = 0, GiveParcel = 1 };

class AIParcelController : public Component {
  public:
    ParcelState initialState = ParcelState::TakeParcel;
    Ref<GameObject> returnPoint;
    Ref<GameObject> parcel;
    Ref<Animator> animator;
    float returnDelay = 3;
    float deactivateDistance = 0.5f;
    Ref<RigBuilder> rig;

    void OnEnable() override;
    void Update() override;

    void GiveParcel();
    void TakeParcel();

  private:
    bool BeginAction();
    Routine ReturnAfterDelay();

    Ref<NavMeshAgent> agent;
    bool returning = false;
    bool actionInProgress = false;
    bool initialised = false;
    // The walk is asked for again only when the return point has moved, so a
    // person without a navmesh under it logs its trouble once, not every frame.
    std::optional<Vec3> requestedDestination;
};
