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

void LaneQueues::Add(int lane, const TrafficCar& car, float distance) {
    if (counts_[lane] == room_) Widen();
    if (counts_[lane] == 0) filled_.push_back(lane);
    cars_[lane * room_ + counts_[lane]++] = {&car, distance};
}

void LaneQueues::Remove(int lane, const TrafficCar& car) {
    OnLane* first = cars_.data() + lane * room_;
    OnLane* last = std::remove_if(first, first + counts_[lane], [&](const OnLane& on) { return on.car == &car; });
    counts_[lane] = static_cast<uint32_t>(last - first);
}

void LaneQueues::SetDistance(int lane, const TrafficCar& car, float distance) {
    OnLane* first = cars_.data() + lane * room_;
    for (OnLane* on = first; on != first + counts_[lane]; ++on)
        if (on->car == &car) on->distance = distance;
}

std::span<const LaneQueues::OnLane> LaneQueues::Of(int lane) const {
    return {cars_.data() + lane * room_, counts_[lane]};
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
