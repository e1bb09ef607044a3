// The motorbike's side of every tagged zone it rides into.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class CoinAnimationHandler;

class BikeTrigger_Handler : public Component {
  public:
    Ref<CoinAnimationHandler> _coinAnimatonHandler;

    void OnTriggerEnter(Collider& other) override;

  private:
    void ParkingPoint(Collider& zone);
};
