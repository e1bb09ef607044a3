/*
 * Passes movement on to Navigation, which runs the crowd, and keeps the stopped flag here.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/navigation/Navigation.h"

bool NavMeshAgent::SetDestination(const Vec3& point) { return Navigation::Get().RequestMove(*this, point); }

void NavMeshAgent::Stop() {
    stopped_ = true;
    Navigation::Get().Halt(*this);
}

void NavMeshAgent::Resume() {
    stopped_ = false;
    // Asks for the move afresh, since Stop halted the walker; with no destination only the flag
    // changes.
    if (destination_) Navigation::Get().RequestMove(*this, *destination_);
}

float NavMeshAgent::remainingDistance() const { return Navigation::Get().RemainingDistance(*this); }

Vec3 NavMeshAgent::velocity() const { return Navigation::Get().Velocity(*this); }

bool NavMeshAgent::Warp(const Vec3& point) {
    Navigation::Get().Warp(*this, point);
    // Success is read from whether the agent is in the crowd after the warp.
    return inCrowd();
}

void NavMeshAgent::OnEnable() { Navigation::Get().Register(*this); }

// A walker that comes back starts afresh where it then stands.
void NavMeshAgent::OnDisable() {
    Navigation::Get().Unregister(*this);
    destination_.reset();
}
