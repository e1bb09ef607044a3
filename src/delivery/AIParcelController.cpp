/*
 * Plays one parcel handover, then walks the person away. GiveParcel or TakeParcel switches the
 * parcel and the rig layer and starts the wait in ReturnAfterDelay. That routine sets returning,
 * and Update does nothing until it is set.
 */
#include "delivery/AIParcelController.h"

#include <glm/geometric.hpp>

#include "platform/Log.h"

void AIParcelController::OnEnable() {
    if (initialised) return;
    initialised = true;
    agent = GetComponent<NavMeshAgent>();
    if (agent) agent->Stop();
    if (animator) animator->SetBool("isIdle", true);
    if (parcel) parcel->SetActive(initialState == ParcelState::GiveParcel);
}

// Nothing here clears actionInProgress, so the first GiveParcel or TakeParcel wins and a repeated
// call changes nothing.
bool AIParcelController::BeginAction() {
    if (actionInProgress || returning) return false;
    actionInProgress = true;
    return true;
}

void AIParcelController::GiveParcel() {
    if (!BeginAction()) return;
    if (parcel) parcel->SetActive(false);
    if (rig) rig->SetLayerActive(0, false);
    Log::Info("AI gave parcel");
    StartRoutine(ReturnAfterDelay());
}

void AIParcelController::TakeParcel() {
    if (!BeginAction()) return;
    if (parcel) parcel->SetActive(true);
    if (rig) rig->SetLayerActive(0, true);
    Log::Info("AI took parcel");
    StartRoutine(ReturnAfterDelay());
}

Routine AIParcelController::ReturnAfterDelay() {
    co_await Wait(returnDelay);
    returning = true;
    if (agent) agent->Resume();
    if (animator) animator->SetBool("isIdle", false);
}

void AIParcelController::Update() {
    if (!returning || !returnPoint) return;
    Vec3 target = returnPoint->transform().position();
    // An empty optional differs from any position, so the first pass always sends the agent off.
    if (agent && requestedDestination != target) {
        agent->SetDestination(target);
        requestedDestination = target;
    }
    if (glm::distance(transform().position(), target) <= deactivateDistance) gameObject().SetActive(false);
}
