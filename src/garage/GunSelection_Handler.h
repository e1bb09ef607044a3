// The gun shop.
#pragma once

#include <vector>

#include "garage/SelectionShop.h"
#include "garage/ShopItems.h"

class Image;

// Supplies the gun list and its stats; browsing, buying and the panel come from the base class.
class GunSelection_Handler : public SelectionShop<GunDatas> {
  public:
    int gunIndex = 0;
    std::vector<Gun> allGun;
    Ref<Image> damagefiller, fireratefiller, recoilfiller, rangefiller;

    // Ownership is matched to allGun by position, so reordering the guns would shift what saved
    // players own.
    GunSelection_Handler() : SelectionShop(&SaveData::gunData, PriceStyle::OwnedInGreen, "Gun shop") {}

    int itemCount() const override { return static_cast<int>(allGun.size()); }
    int priceOf(int index) const override { return allGun[index].price; }
    std::string nameOf(int index) const override { return allGun[index].gunname; }

  protected:
    // Returned by reference because Show writes the new selection through it.
    int& shownIndex() override { return gunIndex; }
    void ActivatePlayer() override;
    void UpdateSpecifications() override;
};
