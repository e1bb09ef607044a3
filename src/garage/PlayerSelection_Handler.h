// The vehicle shop: the motorbikes and the van in the showroom, each on its
// spawn point, seen through an orbit camera that stands farther off for the
// van. The item on show is the vehicle the next level starts with.
#pragma once

#include <vector>

#include "garage/SelectionShop.h"
#include "garage/ShopItems.h"

class Image;
class OrbitCamera;

class PlayerSelection_Handler : public SelectionShop<PlayerDatas> {
  public:
    // The motorbikes come first and are seen from nearer than the van.
    static constexpr int kNearItems = 3;
    static constexpr float kNearDistance = 7;
    static constexpr float kFarDistance = 10;

    static inline Ref<PlayerSelection_Handler> instance;

    int playerIndex = 0;
    std::vector<player> allPlayers;
    std::vector<Ref<GameObject>> shadow;
    Ref<GameObject> playerObj;  // the showroom, hidden by the menu outside the garage
    Ref<Image> speedfiller, powerfiller, brakingfiller, enginefiller;
    Ref<OrbitCamera> _carCam_360;

    PlayerSelection_Handler();

    void Awake() override;
    void BusClick(int index);
    // A rewarded ad unlocks the vehicle, and so does an ad that cannot be shown.
    void BuyVeh_WatchAd() override;
    void UpdateSmmothOrbit_Value(float distance, float minimum, float maximum);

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
