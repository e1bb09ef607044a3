/*
 * Brakes and parks the helicopter and times its engine sounds, with the delayed steps run as an
 * Invoke or a routine on this component.
 */
#include "player/Helicopter_Controller_Custom.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "player/ParkingGlide.h"

namespace {
constexpr float kHardBrakeDrag = 5.0f;
constexpr float kNormalDrag = 0.01f;
constexpr float kReleaseDelay = 2.0f;
constexpr float kEngineStartSeconds = 1.0f;
}  // namespace

void Helicopter_Controller_Custom::HardBrake() {
    if (!_rigid) return;
    _rigid->drag = kHardBrakeDrag;
    _rigid->SetVelocity(Vec3(0));
}

// The velocity is zeroed once, while the raised drag lasts two seconds and resists movement until
// ResetBusDrag lowers it again.
void Helicopter_Controller_Custom::HardBrake_AutoRelease() {
    HardBrake();
    Invoke("ResetBusDrag", kReleaseDelay, [this] { ResetBusDrag(); });
}

void Helicopter_Controller_Custom::ResetBusDrag() {
    if (_rigid) _rigid->drag = kNormalDrag;
}

void Helicopter_Controller_Custom::AutoParkBus(GameObject* target) { StartRoutine(ParkBus(target)); }

Routine Helicopter_Controller_Custom::ParkBus(Ref<GameObject> target) {
    return ParkingGlide(&gameObject(), target, parkingSpeed);
}

void Helicopter_Controller_Custom::BikeEngineCall() { StartRoutine(BikeEngineStart()); }

// The start sound plays at once and the looping sound objects follow a second later; they are
// tested after the wait because they are used only then.
Routine Helicopter_Controller_Custom::BikeEngineStart() {
    if (enginestart && startsound) enginestart->PlayOneShot(startsound);
    co_await Wait(kEngineStartSeconds);
    if (bikeallSounds) bikeallSounds->SetActive(true);
}

void Helicopter_Controller_Custom::EngineSoundControl(bool on) {
    if (bikeallSounds) bikeallSounds->SetActive(on);
}
