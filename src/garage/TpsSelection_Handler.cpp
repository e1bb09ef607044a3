/*
 * Leaves only the character model at playerIndex active and fills the four bars from that
 * character's stats.
 */
#include "garage/TpsSelection_Handler.h"

void TpsSelection_Handler::ActivatePlayer() {
    for (const Tps& item : allTps)
        if (item.playerobj) item.playerobj->SetActive(false);
    // Guards the indexing below, since playerIndex is 0 even when the list is empty.
    if (allTps.empty()) return;
    if (const Ref<GameObject>& model = allTps[playerIndex].playerobj) model->SetActive(true);
}

void TpsSelection_Handler::UpdateSpecifications() {
    const Tps& item = allTps[playerIndex];
    FillBar(healthfiller, item.health);
    FillBar(heightfiller, item.height);
    FillBar(experiencefiller, item.experience);
    FillBar(agefiller, item.age);
}
