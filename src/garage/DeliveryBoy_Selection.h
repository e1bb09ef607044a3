// The delivery-rider shop. Rider i goes with vehicle i: the two shops share
// one ownership entry per position, and the rider on show is the vehicle the
// next level starts with. Each rider is walked to its spawn point when shown.
#pragma once

#include <vector>

#include "garage/SelectionShop.h"
#include "garage/ShopItems.h"

class Image;

class DeliveryBoy_Selection : public SelectionShop<PlayerDatas> {
  public:
    static inline Ref<DeliveryBoy_Selection> instance;

    int playerIndex = 0;
    std::vector<DeliveryBoy> allPlayers;
    std::vector<Ref<GameObject>> spawnPos;
    std::vector<Ref<GameObject>> shadow;
    Ref<Image> speedfiller, powerfiller, brakingfiller, enginefiller;

    DeliveryBoy_Selection();

    void Awake() override;
    void BusClick(int index);

    int itemCount() const override { return static_cast<int>(allPlayers.size()); }
    int priceOf(int index) const override { return allPlayers[index].price; }
    std::string nameOf(int index) const override { return allPlayers[index].playername; }

  protected:
    int& shownIndex() override { return playerIndex; }
    void ActivatePlayer() override;
    void UpdateSpecifications() override;
    int OpeningIndex() override;
    void OnShown(int index) override;
};
