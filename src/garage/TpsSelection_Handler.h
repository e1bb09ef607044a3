// The on-foot character shop.
#pragma once

#include <vector>

#include "garage/SelectionShop.h"
#include "garage/ShopItems.h"

class Image;

// Adds the character list and its stats to the shared shop, which does the browsing and buying.
class TpsSelection_Handler : public SelectionShop<TpsDatas> {
  public:
    int playerIndex = 0;
    std::vector<Tps> allTps;
    Ref<Image> healthfiller, heightfiller, experiencefiller, agefiller;

    // Entry i of tpsData belongs to allTps[i], so new characters go at the end to keep existing
    // ownership in place.
    TpsSelection_Handler() : SelectionShop(&SaveData::tpsData, PriceStyle::OwnedInGreen, "Character shop") {}

    int itemCount() const override { return static_cast<int>(allTps.size()); }
    int priceOf(int index) const override { return allTps[index].price; }
    std::string nameOf(int index) const override { return allTps[index].playername; }

  protected:
    // The base class both reads and writes the selection through this reference.
    int& shownIndex() override { return playerIndex; }
    void ActivatePlayer() override;
    void UpdateSpecifications() override;
};
