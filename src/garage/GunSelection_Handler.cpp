/*
 * Switches all gun models off, then the one at gunIndex on, and fills the bars from that item.
 */
#include "garage/GunSelection_Handler.h"

void GunSelection_Handler::ActivatePlayer() {
    for (const Gun& item : allGun)
        if (item.gunobj) item.gunobj->SetActive(false);
    if (allGun.empty()) return;
    if (const Ref<GameObject>& model = allGun[gunIndex].gunobj) model->SetActive(true);
}

void GunSelection_Handler::UpdateSpecifications() {
    // Show has range-checked gunIndex before calling this.
    const Gun& item = allGun[gunIndex];
    FillBar(damagefiller, item.damage);
    FillBar(fireratefiller, item.firerate);
    FillBar(recoilfiller, item.recoil);
    FillBar(rangefiller, item.range);
}
