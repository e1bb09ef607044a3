// The van's side of every tagged zone it drives into.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class CoinAnimationHandler;

class CarTrigger_Handler : public Component {
  public:
    Ref<CoinAnimationHandler> _coinAnimatonHandler;

    void OnTriggerEnter(Collider& other) override;

  private:
    void ParkingPoint(Collider& zone);
    void Pickup(Collider& zone);
    void KnockProp(Collider& zone);
};
