// A restaurant or customer stop: performs the parcel hand-over when the
// rider presses the hand-over button inside the stop's zone.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

class AIParcelController;

class Delivery_Destination : public Component {
  public:
    bool pickupPoint = false;
    bool deliveryPoint = false;
    bool justNextPoint = false;
    Ref<AIParcelController> _aiParcelController;
    Ref<GameObject> particle;
    Ref<GameObject> trigger;

    void Pick_DeliverParcel();
};
