#include <gtest/gtest.h>

#include "platform/view/Occluders.h"

namespace {
// A block 20 m wide, 10 m deep and 10 m tall, 10 m ahead of an eye at a rider's height.
const Vec3 kEye(10, 2, 0);
const Vec3 kBlockLow(0, 0, 10), kBlockHigh(20, 10, 20);
}  // namespace

TEST(OccludersTest, ABoxIsHiddenOnlyWhenAllOfItLiesBehindTheSolidOne) {
    Occluders occluders(kEye);
    occluders.Add(kBlockLow, kBlockHigh, 0);
    ASSERT_EQ(occluders.count(), 1u);
    struct Case {
        const char* what;
        Vec3 low, high;
        bool hidden;
    };
    const Case cases[] = {
        {"a car straight behind it", {8, 0, 25}, {12, 1.5f, 29}, true},
        {"a lamp on the next street, far behind", {2, 0, 40}, {3, 6, 41}, true},
        {"something inside it", {5, 1, 12}, {6, 2, 13}, true},
        {"a car past its side", {36, 0, 23}, {40, 1.5f, 27}, false},
        {"a stretch partly past its side", {20, 0, 22}, {40, 1.5f, 26}, false},
        {"a tower rising above its roof", {8, 0, 25}, {12, 30, 29}, false},
        {"a car in front of it", {8, 0, 4}, {12, 1.5f, 8}, false},
        {"a door on its face", {8, 0, 9.97f}, {12, 2.3f, 10}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(occluders.Hide(c.low, c.high), c.hidden) << c.what;
    EXPECT_FALSE(occluders.Hide({8, 0, 25}, {12, 1.5f, 29}, 0)) << "a box never hides what belongs to it";
}

TEST(OccludersTest, ABoxRoundTheEyeOrTooThinHidesNothing) {
    Occluders inside({10, 2, 15});
    inside.Add(kBlockLow, kBlockHigh, 0);
    EXPECT_EQ(inside.count(), 0u) << "a camera in a wall still sees out";
    EXPECT_FALSE(inside.Hide({8, 0, 25}, {12, 1.5f, 29}));

    // The block's next building shares a side with the one round the eye, which has no wall there: the
    // eye sees into it, whichever of the two comes first. One standing apart still hides.
    const Vec3 nextLow(20, 0, 10), nextHigh(40, 25, 20);
    for (bool eyeBoxFirst : {true, false}) {
        Occluders block({10, 2, 15});
        if (eyeBoxFirst) block.Add(kBlockLow, kBlockHigh, 0);
        block.Add(nextLow, nextHigh, 1);
        block.Add({0, 0, 40}, {20, 10, 50}, 2);
        if (!eyeBoxFirst) block.Add(kBlockLow, kBlockHigh, 0);
        EXPECT_FALSE(block.Hide({26, 0, 30}, {28, 1.5f, 32})) << "behind the next building";
        EXPECT_TRUE(block.Hide({8, 0, 60}, {12, 1.5f, 62})) << "behind the one apart";
        EXPECT_EQ(block.count(), 1u);
    }

    Occluders flat(kEye);
    flat.Add({0, 0, 10}, {20, 0.01f, 20}, 0);
    EXPECT_EQ(flat.count(), 0u);
}
