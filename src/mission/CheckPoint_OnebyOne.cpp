/*
 * Switches the current ring off, then moves counter on, shows the next ring and draws the route to
 * it.
 */
#include "mission/CheckPoint_OnebyOne.h"

#include "delivery/MinimmapRoute_Handler.h"

void CheckPoint_OnebyOne::Awake() {
    if (!instance) instance = this;
}

void CheckPoint_OnebyOne::ActivateNeCP() {
    if (counter < 0 || static_cast<size_t>(counter) >= allCheckpoint.size()) return;
    if (allCheckpoint[counter]) allCheckpoint[counter]->SetActive(false);
    // At the last ring counter stays put, so further calls only switch that ring off again.
    if (counter >= static_cast<int>(allCheckpoint.size()) - 1) return;
    counter += 1;
    Ref<GameObject>& ring = allCheckpoint[counter];
    if (!ring) return;
    ring->SetActive(true);
    if (minimmapRoute) minimmapRoute->DrawLineonMap(ring.get());
}
