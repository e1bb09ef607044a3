/*
 * Shows the chosen vehicle's model, sets the camera distance for it and records it as the vehicle
 * to play. The base class drives ActivatePlayer and OnShown from Show. Watching an ad ends in the
 * base's Unlock, which marks the entry and refreshes the panel.
 */
#include "garage/PlayerSelection_Handler.h"

#include "ads/AdRequests.h"
#include "platform/Device.h"
#include "platform/camera/OrbitCamera.h"
#include "player/PlayerActivate_KVR.h"

namespace {
bool NetworkReachable() { return Device::internetReachability() != NetworkReachability::NotReachable; }
}  // namespace

PlayerSelection_Handler::PlayerSelection_Handler()
    : VehicleRiderShop("Vehicle shop") {}

void PlayerSelection_Handler::Awake() {
    if (!instance) instance = this;
}

void PlayerSelection_Handler::OnShown(int index) {
    // Index 2 is the last near item and gets 7; index 3 gets 10.
    const float distance = index < kNearItems ? kNearDistance : kFarDistance;
    // Equal distance, minimum and maximum leave the orbit no range to zoom in.
    UpdateSmmothOrbit_Value(distance, distance, distance);
    PlayerActivate_KVR::selectedPlayerindex = index;
}

void PlayerSelection_Handler::UpdateSmmothOrbit_Value(float distance, float minimum, float maximum) {
    if (_carCam_360) _carCam_360->SetDistanceLimits(distance, minimum, maximum);
}

void PlayerSelection_Handler::ActivatePlayer() {
    for (const player& item : allPlayers)
        if (item.playerobj) item.playerobj->SetActive(false);
    if (allPlayers.empty()) return;
    for (const Ref<GameObject>& blob : shadow)
        if (blob) blob->SetActive(false);
    if (const Ref<GameObject>& model = allPlayers[playerIndex].playerobj) model->SetActive(true);
}

void PlayerSelection_Handler::BuyVeh_WatchAd() {
    PlayClick();
    // Offline, the tap ends here and nothing is unlocked.
    if (!NetworkReachable()) return;
    // The ad may end after this shop is gone with its scene.
    Ref<PlayerSelection_Handler> self = this;
    // The index is copied now, so the ad unlocks the vehicle it was started for even if the player
    // browses on meanwhile.
    const int index = playerIndex;
    auto unlock = [self, index] {
        if (self) self->Unlock(index);
    };
    // The second callback is the fallback for an ad that cannot be shown; it checks the network
    // again because the connection may have dropped since the tap.
    AdRequests::ShowRewarded(unlock, [unlock] {
        if (NetworkReachable()) AdRequests::ShowLoadingInterstitial();
        unlock();
    });
}
