/*
 * Brakes the van, glides it into its slot and switches its sounds, flags and plates. A hard brake
 * raises the drag and zeroes the velocity once; ResetBusDrag restores the normal drag, either when
 * called or two seconds after HardBrake_AutoRelease.
 */
#include "player/CarController_Handler.h"

#include <string>

#include "platform/Log.h"
#include "platform/physics/Rigidbody.h"
#include "player/ParkingGlide.h"

namespace {
constexpr float kHardBrakeDrag = 5.0f;
constexpr float kNormalDrag = 0.01f;
constexpr float kReleaseDelay = 2.0f;

// Hides the whole set before looking at the index, so a bad index leaves nothing showing: with
// three options, index 3 hides all three and logs a warning. An index that lands on an unset entry
// also shows nothing, but logs no warning.
void ShowOnly(std::vector<Ref<GameObject>>& options, int index, const char* what) {
    for (auto& option : options)
        if (option) option->SetActive(false);
    if (index < 0 || index >= static_cast<int>(options.size())) {
        Log::Warning("Van has no " + std::string(what) + " " + std::to_string(index));
        return;
    }
    if (options[index]) options[index]->SetActive(true);
}
}  // namespace

void CarController_Handler::Start() {
    // Replaced only when the child is found, so a reference set beforehand survives a failed
    // search.
    if (GameObject* sounds = gameObject().Find("All Audio Sources")) audioSources = sounds;
}

void CarController_Handler::HardBrake() {
    if (!_rigid) return;
    _rigid->drag = kHardBrakeDrag;
    _rigid->SetVelocity(Vec3(0));
}

void CarController_Handler::HardBrake_AutoRelease() {
    HardBrake();
    Invoke("ResetBusDrag", kReleaseDelay, [this] { ResetBusDrag(); });
}

void CarController_Handler::ResetBusDrag() {
    if (!_rigid) return;
    _rigid->isKinematic = false;
    _rigid->drag = kNormalDrag;
}

void CarController_Handler::AutoParkBus(GameObject* target) { StartRoutine(ParkBus(target)); }

Routine CarController_Handler::ParkBus(Ref<GameObject> target) {
    return ParkingGlide(&gameObject(), target, parkingSpeed);
}

void CarController_Handler::MuteVehicleSounds() {
    if (audioSources) audioSources->SetActive(false);
}

void CarController_Handler::UnmuteVehiceSounds() {
    if (audioSources) audioSources->SetActive(true);
}

void CarController_Handler::ChangeCarFlag(int index) { ShowOnly(allflags, index, "flag"); }

void CarController_Handler::ChangeCarPlate(int index) { ShowOnly(allPlates, index, "plate"); }
