/*
 * Puts the chosen rider's model on its spawn point and makes it the only active one. The base
 * class stores playerIndex before it calls ActivatePlayer, and calls OnShown afterwards. OnShown
 * writes the same static index as the vehicle shop, which keeps both shops on one choice.
 */
#include "garage/DeliveryBoy_Selection.h"

#include "platform/Transform.h"
#include "player/PlayerActivate_KVR.h"

DeliveryBoy_Selection::DeliveryBoy_Selection()
    : VehicleRiderShop("Rider shop") {}

void DeliveryBoy_Selection::Awake() {
    if (!instance) instance = this;
}

void DeliveryBoy_Selection::OnShown(int index) { PlayerActivate_KVR::selectedPlayerindex = index; }

void DeliveryBoy_Selection::ActivatePlayer() {
    for (const DeliveryBoy& item : allPlayers)
        if (item.playerobj) item.playerobj->SetActive(false);
    if (allPlayers.empty()) return;
    const Ref<GameObject>& model = allPlayers[playerIndex].playerobj;
    // A spawn list that is too short, an empty slot or a missing model all skip the move and lead
    // to the warning.
    if (static_cast<size_t>(playerIndex) < spawnPos.size() && spawnPos[playerIndex] && model) {
        const Transform& spot = spawnPos[playerIndex]->transform();
        model->transform().SetPositionAndRotation(spot.position(), spot.rotation());
    } else {
        Warn("no spawn point for rider " + std::to_string(playerIndex) + "; shown where it stands");
    }
    for (const Ref<GameObject>& blob : shadow)
        if (blob) blob->SetActive(false);
    if (model) model->SetActive(true);
}
