#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/traffic/LaneQueues.h"
#include "platform/traffic/TrafficCar.h"

namespace {

std::vector<const TrafficCar*> CarsOn(const LaneQueues& queues, int lane) {
    std::vector<const TrafficCar*> cars;
    for (const LaneQueues::OnLane& on : queues.Of(lane)) cars.push_back(on.car);
    return cars;
}

}  // namespace

// A queue longer than any list had room for: every lane keeps its cars, in the order they came,
// with their distances, and a car taken off one lane leaves the others as they were.
TEST(LaneQueuesTest, AQueueLongerThanTheRoomKeepsEveryLaneWhole) {
    std::array<TrafficCar, 48> cars;
    LaneQueues queues;
    queues.Reset(4);
    std::vector<const TrafficCar*> long_, side;
    for (int i = 0; i < 40; ++i) {
        queues.Add(2, cars[i], static_cast<float>(i));
        long_.push_back(&cars[i]);
        if (i % 10 == 0) {
            queues.Add(1, cars[40 + i / 10], -1.0f * i);
            side.push_back(&cars[40 + i / 10]);
        }
    }
    EXPECT_EQ(CarsOn(queues, 2), long_);
    EXPECT_EQ(CarsOn(queues, 1), side);
    EXPECT_TRUE(queues.Of(0).empty());
    EXPECT_FLOAT_EQ(queues.Of(2)[39].distance, 39);
    EXPECT_FLOAT_EQ(queues.Of(1)[3].distance, -30);

    queues.Remove(2, cars[0]);
    queues.Remove(2, cars[20]);
    queues.SetDistance(2, cars[39], 100);
    std::erase(long_, &cars[0]);
    std::erase(long_, &cars[20]);
    EXPECT_EQ(CarsOn(queues, 2), long_);
    EXPECT_EQ(CarsOn(queues, 1), side);
    EXPECT_FLOAT_EQ(queues.Of(2).back().distance, 100);
}

// Emptying takes every car off every lane, also those filed since the lists were last emptied
// and those moved on from a lane that had been emptied of its cars.
TEST(LaneQueuesTest, ClearEmptiesEveryLaneThatWasGivenACar) {
    std::array<TrafficCar, 3> cars;
    LaneQueues queues;
    queues.Reset(5);
    queues.Add(0, cars[0], 1);
    queues.Add(3, cars[1], 2);
    queues.Remove(3, cars[1]);
    queues.Add(3, cars[2], 3);
    queues.Add(4, cars[1], 4);
    queues.Clear();
    for (int lane = 0; lane < 5; ++lane) EXPECT_TRUE(queues.Of(lane).empty()) << "lane " << lane;
    queues.Add(3, cars[0], 5);
    EXPECT_EQ(CarsOn(queues, 3), (std::vector<const TrafficCar*>{&cars[0]}));
}
