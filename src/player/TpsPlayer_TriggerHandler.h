// The on-foot rider's side of the tagged zones: stops, rings, gates, failure
// areas, mission markers, and the zones beside vehicles and at restaurants and
// customers, which offer their button while the rider stands in them.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

class TpsPlayer_TriggerHandler : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Update() override;
    void OnDisable() override;

  private:
    void ParkingPoint(Collider& zone);
    void GoOn();
    void OrderPickup(Collider& zone);
    bool RiderHoldsParcel() const;

    // The get-in zones the rider stands in, and whether the parcel was in hand at the last look.
    Ref<GameObject> vanZone_, bikeZone_;
    bool heldParcel_ = false;
};
