// What the vehicle shop and the delivery-rider shop share: vehicle i and
// rider i are owned together (one ownership entry per position), both are
// measured by the same four stats, and both open on the vehicle chosen last,
// in either shop or before a level.
#pragma once

#include <string>
#include <vector>

#include "garage/SelectionShop.h"
#include "garage/ShopItems.h"

class Image;

// The vehicle chosen last, when it is one of `count` items; otherwise `fallback`.
int ChosenVehicleOr(int fallback, int count);

template <class Item>
class VehicleRiderShop : public SelectionShop<PlayerDatas> {
  public:
    int playerIndex = 0;
    std::vector<Item> allPlayers;
    std::vector<Ref<GameObject>> shadow;
    Ref<Image> speedfiller, powerfiller, brakingfiller, enginefiller;

    void BusClick(int index) {
        PlayClick();
        Show(index);
    }

    int itemCount() const override { return static_cast<int>(allPlayers.size()); }
    int priceOf(int index) const override { return allPlayers[index].price; }
    std::string nameOf(int index) const override { return allPlayers[index].playername; }

  protected:
    explicit VehicleRiderShop(const char* shopName)
        : SelectionShop(&SaveData::playerData, PriceStyle::HiddenWhenOwned, shopName) {}

    int& shownIndex() override { return playerIndex; }
    int OpeningIndex() override { return ChosenVehicleOr(playerIndex, itemCount()); }
    void UpdateSpecifications() override {
        const Item& item = allPlayers[playerIndex];
        FillBar(speedfiller, item.speed);
        FillBar(powerfiller, item.handling);
        FillBar(brakingfiller, item.braking);
        FillBar(enginefiller, item.suspension);
    }
};
