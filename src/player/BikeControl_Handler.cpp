/*
 * Stops the bike hard, glides it into a parking slot and brings up its engine sounds. Both stops
 * act on the body in _rigid: HardBrake leaves the raised drag in place until ResetBusDrag is
 * called, while HardBrake_AutoRelease freezes the body and schedules that call itself. The glide
 * and the engine start run as routines on this component, so their callers do not wait for them.
 */
#include "player/BikeControl_Handler.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "player/ParkingGlide.h"

namespace {
constexpr float kHardBrakeDrag = 5.0f;
// The bike is frozen outright on an automatic stop: a light two-wheeler with
// drag alone would still topple or creep.
constexpr float kFrozenDrag = 20.0f;
constexpr float kNormalDrag = 0.01f;
constexpr float kReleaseDelay = 2.0f;
constexpr float kEngineStartSeconds = 1.0f;
}  // namespace

void BikeControl_Handler::HardBrake() {
    if (!_rigid) return;
    _rigid->drag = kHardBrakeDrag;
    _rigid->SetVelocity(Vec3(0));
}

void BikeControl_Handler::HardBrake_AutoRelease() {
    if (_rigid) {
        _rigid->isKinematic = true;
        _rigid->drag = kFrozenDrag;
        _rigid->SetVelocity(Vec3(0));
    }
    // Scheduled even without a body: ResetBusDrag tests _rigid again when the two seconds are up.
    Invoke("ResetBusDrag", kReleaseDelay, [this] { ResetBusDrag(); });
}

void BikeControl_Handler::ResetBusDrag() {
    if (!_rigid) return;
    _rigid->isKinematic = false;
    _rigid->drag = kNormalDrag;
}

void BikeControl_Handler::AutoParkBus(GameObject* target) { StartRoutine(ParkBus(target)); }

Routine BikeControl_Handler::ParkBus(Ref<GameObject> target) {
    return ParkingGlide(&gameObject(), target, parkingSpeed);
}

void BikeControl_Handler::BikeEngineCall() { StartRoutine(BikeEngineStart()); }

// The engine sounds come on a second later even when there was no start sound to play.
Routine BikeControl_Handler::BikeEngineStart() {
    if (enginestart && startsound) enginestart->PlayOneShot(startsound);
    co_await Wait(kEngineStartSeconds);
    if (bikeallSounds) bikeallSounds->SetActive(true);
}

void BikeControl_Handler::EngineSoundControl(bool on) {
    if (bikeallSounds) bikeallSounds->SetActive(on);
}
