// The cars on each lane of the road graph, with how far along it each one is,
// so a car reads the lists of its lane and the next to find the car ahead,
// not the record of every car ahead. The lists lie end to end in one array,
// each with the same room: in a big city a lane's list is then a line or two
// of memory, with no list header to fetch first, and emptying them at each step
// touches only the lanes that had cars. More room in every list is made only
// when a lane holds more cars than any before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class TrafficCar;

class LaneQueues {
  public:
    struct OnLane {
        const TrafficCar* car;
        float distance;
    };

    // Empty lists for `lanes` lanes.
    void Reset(size_t lanes);
    size_t laneCount() const { return counts_.size(); }
    // Empties every list, at the cost of the lanes that held cars.
    void Clear();
    // Every car of every step is filed and looked up here: kept inline.
    void Add(int lane, const TrafficCar& car, float distance) {
        if (counts_[lane] == room_) Widen();
        if (counts_[lane] == 0) filled_.push_back(lane);
        cars_[lane * room_ + counts_[lane]++] = {&car, distance};
    }
    void Remove(int lane, const TrafficCar& car);
    void SetDistance(int lane, const TrafficCar& car, float distance) {
        for (OnLane& on : CarsOn(lane))
            if (on.car == &car) on.distance = distance;
    }
    std::span<const OnLane> Of(int lane) const { return {cars_.data() + lane * room_, counts_[lane]}; }

  private:
    std::span<OnLane> CarsOn(int lane) { return {cars_.data() + lane * room_, counts_[lane]}; }
    // More room in every list, each keeping its cars in their order.
    void Widen();

    std::vector<OnLane> cars_;  // lane l: cars_[l * room_ ..] with counts_[l] cars
    std::vector<uint32_t> counts_;
    std::vector<int> filled_;  // every lane given a car since the lists were last emptied
    size_t room_ = 16;
};
