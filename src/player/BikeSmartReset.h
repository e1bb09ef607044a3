// Puts a fallen or stuck motorbike back on its wheels on free road nearby:
// probes rings around the bike, nearest ring and the bike's heading first.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

class Rigidbody;

class BikeSmartReset : public Component {
  public:
    Ref<Rigidbody> rb;
    uint32_t roadLayer = 0;
    float maxRadius = 10;
    float stepRadius = 2;
    int angleSteps = 12;
    float checkRadius = 1.5f;

    void ResetBike();
    bool IsAreaClear(const Vec3& point) const;
};
