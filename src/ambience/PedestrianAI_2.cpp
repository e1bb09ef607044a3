/*
 * Turns damage and vehicle hits into a pedestrian's reactions. Damage starts a run that
 * RunningTimeout ends by itself; a collision with an object tagged "Vehicle" goes through OnDead,
 * which hands the walker to Pedestrian, stops the routines, leaves a body copy and switches the
 * object off. The flags isRunning_ and dead_ keep either reaction from starting twice, and
 * PedestrianSystemManager reads them to refuse such a walker for reuse.
 */
#include "ambience/PedestrianAI_2.h"

#include "ambience/Pedestrian.h"
#include "ambience/PedestrianSystemManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Templates.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"

void PedestrianAI_2::Start() {
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) source = &gameObject().AddComponent<AudioSource>();
    audioSource_ = source;
    if (!pedestrian) pedestrian = GetComponent<Pedestrian>();
    SetMovement(Walk);
}

void PedestrianAI_2::SetMovement(MovementType type) {
    movementType = type;
    if (pedestrian) pedestrian->movementType = type == Run ? Pedestrian::RUN : Pedestrian::WALK;
}

void PedestrianAI_2::Scream() {
    if (screamSound && audioSource_) audioSource_->PlayOneShot(screamSound);
}

void PedestrianAI_2::TakeDamage() {
    // A hit during a run is ignored: no second scream, and the run is not made longer.
    if (isRunning_) return;
    isRunning_ = true;
    Log::Info("Pedestrian started running!");
    Scream();
    SetMovement(Run);
    if (Animator* anim = pedestrian ? pedestrian->anim.get() : nullptr) {
        anim->SetBool("isRunning", true);
        anim->SetBool("isWalking", false);
    }
    // At most one timeout may be pending; an older one would end this run early.
    StopRoutine(runningTimeout_);
    runningTimeout_ = StartRoutine(RunningTimeout());
}

Routine PedestrianAI_2::RunningTimeout() {
    co_await Wait(runningDuration);
    isRunning_ = false;
    Log::Info("Pedestrian returned to idle.");
    SetMovement(Walk);
    if (Animator* anim = pedestrian ? pedestrian->anim.get() : nullptr) {
        anim->SetBool("isRunning", false);
        anim->SetBool("isWalking", true);
    }
}

void PedestrianAI_2::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || collision.gameObject->tag != "Vehicle") return;
    if (dead_) return;
    Scream();
    OnDead();
}

void PedestrianAI_2::OnDead() {
    // Two cars can reach it in one step: it dies, and leaves a body, once.
    if (dead_) return;
    // Set before DestroyPedestrian, so a KeepForReuse call from there on sees a dead walker and
    // refuses it.
    dead_ = true;
    Log::Info("Pedestrian is dead and will be disabled.");
    if (pedestrian) pedestrian->DestroyPedestrian(PedestrianSystemManager::instance);
    StopAllRoutines();
    if (!deadBody.empty()) {
        // The body goes under the walker's own parent, so switching the walker off below does not
        // hide it.
        if (GameObject* body = Templates::Instantiate(deadBody, gameObject().parent()))
            body->transform().SetPositionAndRotation(transform().position(), transform().rotation());
        else
            Log::Warning("Pedestrian body template '" + deadBody + "' is missing");
    } else {
        Log::Warning("Pedestrian '" + gameObject().name + "' has no body to leave behind");
    }
    gameObject().SetActive(false);
}
