// The vehicle shop: the motorbikes and the van in the showroom, each on its
// spawn point, seen through an orbit camera that stands farther off for the
// van. The item on show is the vehicle the next level starts with.
#pragma once

#include "garage/VehicleRiderShop.h"

class OrbitCamera;

class PlayerSelection_Handler : public VehicleRiderShop<player> {
  public:
    // The motorbikes come first and are seen from nearer than the van.
    static constexpr int kNearItems = 3;
    static constexpr float kNearDistance = 7;
    static constexpr float kFarDistance = 10;

    static inline Ref<PlayerSelection_Handler> instance;

    Ref<GameObject> playerObj;  // the showroom, hidden by the menu outside the garage
    Ref<OrbitCamera> _carCam_360;

    PlayerSelection_Handler();

    void Awake() override;
    // A rewarded ad unlocks the vehicle, and so does an ad that cannot be shown.
    void BuyVeh_WatchAd() override;
    void UpdateSmmothOrbit_Value(float distance, float minimum, float maximum);

  protected:
    void ActivatePlayer() override;
    void OnShown(int index) override;
};
