/*
 * Hands routines, delayed calls and enable changes to the one Engine, passing the component itself
 * so the engine knows whose they are.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

// gameObject_ starts out null and is not tested, so the component must belong to an object first.
Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Told after the flag has changed, and only on a real change.
    Engine::Get().ComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Get().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Get().StopRoutine(handle); }
void Component::StopAllRoutines() { Engine::Get().StopRoutinesOf(*this); }

void Component::Invoke(std::string_view name, float delaySeconds, std::function<void()> call) {
    Engine::Get().Invoke(*this, name, delaySeconds, std::move(call));
}

void Component::CancelInvoke(std::string_view name) { Engine::Get().CancelInvoke(*this, name); }

bool Component::IsInvoking(std::string_view name) const { return Engine::Get().IsInvoking(*this, name); }
