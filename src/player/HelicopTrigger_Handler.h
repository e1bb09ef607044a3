// The helicopter's side of every tagged zone it flies into: no parking glide,
// and its coins both count and lead on to the next ring of the chain.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class CoinAnimationHandler;

class HelicopTrigger_Handler : public Component {
  public:
    Ref<CoinAnimationHandler> _coinAnimatonHandler;

    void OnTriggerEnter(Collider& other) override;

  private:
    void ParkingPoint(Collider& zone);
    void Pickup(Collider& zone);
};
