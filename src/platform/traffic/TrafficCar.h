// One car of the traffic, driven by the TrafficSystem along the road lanes.
// The system writes these; other code reads them.
#pragma once

#include "platform/Component.h"

class TrafficCar : public Component {
  public:
    int lane = -1;
    float distance = 0;         // metres from the start of `lane` to the car's centre
    float speed = 0;            // metres per second along the lane
    int nextLane = -1;          // where it turns at the end of this lane; -1 at a dead end
    int previousLane = -1;      // where it came from; -1 once placed anew
    int heldJunction = -1;      // the junction it is crossing or cleared to cross
    bool blockedAhead = false;  // something on the ray ahead is making it slow down
    float stoodFor = 0;         // seconds since it last moved
    bool posed = false;         // driven to its place on the lane since it was placed
};
