#include "platform/view/HudStillLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::string Steps(HudStillLayer& layer, const std::vector<uint64_t>& frames) {
    std::string out;
    for (uint64_t shapes : frames) {
        const HudStillLayer::Step step = layer.Next(shapes);
        out += step == HudStillLayer::Step::Direct ? 'd' : step == HudStillLayer::Step::Keep ? 'k' : 'r';
    }
    return out;
}

std::string Describe(const std::vector<HudRect>& runs) {
    std::string out;
    for (const HudRect& r : runs)
        out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) +
               "+" + std::to_string(static_cast<int>(r.w)) + "x" + std::to_string(static_cast<int>(r.h));
    return out;
}
}  // namespace

// d: drawn straight onto the screen, k: drawn into the picture and laid, r: the picture laid again.
TEST(HudStillLayerTest, ThePictureIsKeptOnlyForShapesSeenTwiceAndLaidUntilTheyChange) {
    struct Case {
        const char* what;
        std::vector<uint64_t> frames;
        const char* steps;
    };
    const std::vector<Case> cases = {
        {"still from the start", {1, 1, 1, 1}, "dkrr"},
        {"changing every frame is never kept", {1, 2, 3, 4}, "dddd"},
        {"a change is drawn directly, then kept anew", {1, 1, 1, 2, 2, 2}, "dkrdkr"},
        {"back to the kept shapes reuses the picture", {1, 1, 2, 1}, "dkdr"},
        {"a one-frame blink between still frames", {1, 1, 2, 2, 1, 1}, "dkdkdk"},
    };
    for (const Case& c : cases) {
        HudStillLayer layer;
        EXPECT_EQ(Steps(layer, c.frames), c.steps) << c.what;
    }
}

TEST(HudStillLayerTest, ALostPictureIsDrawnAgainBeforeItIsReused) {
    HudStillLayer layer;
    EXPECT_EQ(Steps(layer, {7, 7, 7}), "dkr");
    layer.Forget();
    EXPECT_EQ(Steps(layer, {7, 7}), "kr");
}

TEST(HudStillLayerTest, TheCoveredCellsHoldEveryBoxAndJoinAlongTheRows) {
    struct Case {
        const char* what;
        std::vector<HudRect> boxes;
        int width, height;
        const char* runs;
    };
    const std::vector<Case> cases = {
        {"nothing drawn", {}, 64, 32, ""},
        {"inside one cell", {{3, 3, 4, 4}}, 64, 32, "0,0+16x16"},
        {"across a cell's edge", {{10, 2, 10, 20}}, 64, 32, "0,0+32x16 0,16+32x16"},
        {"two boxes side by side join", {{1, 1, 2, 2}, {17, 1, 2, 2}}, 64, 32, "0,0+32x16"},
        {"a gap keeps two runs", {{1, 1, 2, 2}, {49, 1, 2, 2}}, 64, 32, "0,0+16x16 48,0+16x16"},
        {"clipped at the screen's edges", {{-20, -20, 30, 30}, {60, 28, 40, 40}}, 70, 40, "0,0+16x16 48,16+22x16 48,32+22x8"},
        {"off the screen or empty", {{100, 0, 5, 5}, {0, -30, 5, 5}, {5, 5, 0, 4}}, 64, 32, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(CoveredCells(c.boxes, c.width, c.height, 16)), c.runs) << c.what;
}
