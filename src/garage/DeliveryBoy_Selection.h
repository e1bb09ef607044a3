// The delivery-rider shop. Rider i goes with vehicle i, and the rider on show
// is the vehicle the next level starts with. Each rider is walked to its spawn
// point when shown.
#pragma once

#include <vector>

#include "garage/VehicleRiderShop.h"

class DeliveryBoy_Selection : public VehicleRiderShop<DeliveryBoy> {
  public:
    static inline Ref<DeliveryBoy_Selection> instance;

    std::vector<Ref<GameObject>> spawnPos;

    DeliveryBoy_Selection();

    void Awake() override;

  protected:
    void ActivatePlayer() override;
    void OnShown(int index) override;
};
