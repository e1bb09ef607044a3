// The cars on each lane of the road graph, with how far along it each one is,
// so a car reads the lists of its lane and the next to find the car ahead,
// not the record of every car ahead. Emptying them at each step touches only
// the lanes that had cars.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/FlatLists.h"

class TrafficCar;

class LaneQueues {
  public:
    struct OnLane {
        const TrafficCar* car;
        float distance;
    };

    // Empty lists for `lanes` lanes.
    void Reset(size_t lanes);
    size_t laneCount() const { return lanes_.size(); }
    // Empties every list, at the cost of the lanes that held cars.
    void Clear();
    // Every car of every step is filed and looked up here: kept inline.
    void Add(int lane, const TrafficCar& car, float distance) {
        if (lanes_.Of(lane).empty()) filled_.push_back(lane);
        lanes_.Add(lane, {&car, distance});
    }
    void Remove(int lane, const TrafficCar& car);
    void SetDistance(int lane, const TrafficCar& car, float distance) {
        for (OnLane& on : lanes_.Of(lane))
            if (on.car == &car) on.distance = distance;
    }
    std::span<const OnLane> Of(int lane) const { return lanes_.Of(lane); }

  private:
    FlatLists<OnLane> lanes_;
    std::vector<int> filled_;  // every lane given a car since the lists were last emptied
};
