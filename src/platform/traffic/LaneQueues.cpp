/*
 * Empties lane lists and removes cars by shortening the lists in place.
 */
#include "platform/traffic/LaneQueues.h"

#include <algorithm>

void LaneQueues::Reset(size_t lanes) {
    lanes_.Reset(lanes);
    filled_.clear();
}

void LaneQueues::Clear() {
    for (int lane : filled_) lanes_.Shorten(lane, 0);
    filled_.clear();
}

void LaneQueues::Remove(int lane, const TrafficCar& car) {
    const std::span<OnLane> cars = lanes_.Of(lane);
    const auto kept = std::remove_if(cars.begin(), cars.end(), [&](const OnLane& on) { return on.car == &car; });
    // An emptied lane stays in filled_, so Add may list it twice; Clear then merely shortens it
    // again.
    lanes_.Shorten(lane, static_cast<size_t>(kept - cars.begin()));
}
