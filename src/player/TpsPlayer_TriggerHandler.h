// The on-foot rider's side of the tagged zones: stops, rings, gates, failure
// areas, mission markers, and the zones beside vehicles and at restaurants and
// customers, which offer their button while the rider stands in them.
#pragma once

#include "platform/Component.h"

class TpsPlayer_TriggerHandler : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    void ParkingPoint(Collider& zone);
    void GoOn();
    void OrderPickup(Collider& zone);
    bool RiderHoldsParcel() const;
};
