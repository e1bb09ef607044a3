#include "platform/traffic/LaneQueues.h"

#include <algorithm>

void LaneQueues::Reset(size_t lanes) {
    counts_.assign(lanes, 0);
    cars_.resize(lanes * room_);
    filled_.clear();
}

void LaneQueues::Clear() {
    for (int lane : filled_) counts_[lane] = 0;
    filled_.clear();
}

void LaneQueues::Remove(int lane, const TrafficCar& car) {
    const std::span<OnLane> cars = CarsOn(lane);
    const auto kept = std::remove_if(cars.begin(), cars.end(), [&](const OnLane& on) { return on.car == &car; });
    counts_[lane] = static_cast<uint32_t>(kept - cars.begin());
}

void LaneQueues::Widen() {
    const size_t room = room_ * 2;
    std::vector<OnLane> wider(counts_.size() * room);
    for (size_t lane = 0; lane < counts_.size(); ++lane)
        std::copy_n(cars_.begin() + static_cast<std::ptrdiff_t>(lane * room_), counts_[lane],
                    wider.begin() + static_cast<std::ptrdiff_t>(lane * room));
    cars_.swap(wider);
    room_ = room;
}
