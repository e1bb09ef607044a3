// One car of the traffic, driven by the TrafficSystem along the road lanes.
// The system keeps its state; other code reads it here.
#pragma once

#include <cstddef>

#include "platform/Component.h"
#include "platform/Object.h"

class TrafficSystem;

class TrafficCar : public Component {
  public:
    struct State {
        int lane = -1;
        int nextLane = -1;          // where it turns at the end of this lane; -1 at a dead end
        int previousLane = -1;      // where it came from; -1 once placed anew
        int heldJunction = -1;      // the junction it is crossing or cleared to cross
        float distance = 0;         // metres from the start of `lane` to the car's centre
        float speed = 0;            // metres per second along the lane
        float stoodFor = 0;         // seconds since it last moved
        bool blockedAhead = false;  // something on the ray ahead is making it slow down
        bool posed = false;         // driven to its place on the lane since it was placed
    };
    int lane() const { return state().lane; }
    int nextLane() const { return state().nextLane; }
    int previousLane() const { return state().previousLane; }
    int heldJunction() const { return state().heldJunction; }
    float distance() const { return state().distance; }
    float speed() const { return state().speed; }
    float stoodFor() const { return state().stoodFor; }
    bool blockedAhead() const { return state().blockedAhead; }
    bool posed() const { return state().posed; }

    // The system keeps its cars' state in a list of its own, so a step never reaches into each
    // car's objects to read or write it, nor to ask whether the car is still on the road: the car
    // tells the system when its object is switched on or off, and when it is gone.
    ~TrafficCar() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class TrafficSystem;
    // The state the traffic left the car in; a car no traffic drives stands nowhere.
    const State& state() const;
    Ref<TrafficSystem> traffic_;
    size_t entry_ = 0;  // its place in the system's list
};
