/*
 * Writes HUD frames as strings of letters, feeds them to a HudStillLayer and compares the step it
 * plans for each frame with an expected script. Ends turns a frame into hashes of its tails, Steps
 * passes those to Next in order and spells out the plans. The layer compares a frame with what it
 * saw before, so the order of frames matters and a layer carries its memory from one Steps call to
 * the next. The last test stands apart: it checks CoveredCells, with Describe turning the runs
 * into text.
 */
#include "platform/view/HudStillLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// A frame's draws as letters, one a draw: each end is what the draws from there on show.
std::vector<uint64_t> Ends(const std::string& draws) {
    std::vector<uint64_t> ends;
    // Hash i covers draw i and all after it, so "1ab" and "2ab" differ at 0 but agree at 1 and 2:
    // the still tail starts at 1.
    for (size_t i = 0; i < draws.size(); ++i) ends.push_back(std::hash<std::string>{}(draws.substr(i)));
    return ends;
}

// d: all drawn straight onto the screen; kN: the draws from N on drawn into the picture
// and laid; rN: the picture laid again over the draws before N.
std::string Steps(HudStillLayer& layer, const std::vector<std::string>& frames, size_t latest = 99) {
    std::string out;
    for (const std::string& frame : frames) {
        // The default latest of 99 lies past the end of these short frames, so it only matters
        // where a test passes its own.
        const HudStillLayer::Plan plan = layer.Next(Ends(frame), latest);
        if (!out.empty()) out += ' ';
        if (plan.step == HudStillLayer::Step::Direct) out += 'd';
        if (plan.step == HudStillLayer::Step::Keep) out += 'k' + std::to_string(plan.from);
        if (plan.step == HudStillLayer::Step::Reuse) out += 'r' + std::to_string(plan.from);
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

TEST(HudStillLayerTest, OnlyDrawsSeenTwiceAtTheEndAreKeptAndTheyAreLaidUntilTheyChange) {
    struct Case {
        const char* what;
        std::vector<std::string> frames;
        const char* steps;
    };
    // In "1ab 2ab 2ab 2ab" the second frame shares its tail from 1, giving k1; the third matches
    // from 0, so the longer tail is drawn anew as k0 and the fourth lays it.
    const std::vector<Case> cases = {
        {"still from the start", {"ab", "ab", "ab", "ab"}, "d k0 r0 r0"},
        {"changing all over every frame is never kept", {"ab", "cd", "ef"}, "d d d"},
        {"a map turning first, the rest still", {"1ab", "2ab", "3ab", "4ab"}, "d k1 r1 r1"},
        {"the end changes: drawn directly, then kept anew", {"ab", "ab", "ab", "ac", "ac", "ac"}, "d k0 r0 d k0 r0"},
        {"back to the kept draws reuses the picture", {"ab", "ab", "cd", "ab"}, "d k0 d r0"},
        {"the map stops turning: the whole list is kept", {"1ab", "2ab", "2ab", "2ab"}, "d k1 k0 r0"},
        {"nothing at all", {"", ""}, "d d"},
    };
    for (const Case& c : cases) {
        HudStillLayer layer;
        EXPECT_EQ(Steps(layer, c.frames), c.steps) << c.what;
    }
}

TEST(HudStillLayerTest, EndsTooSmallToPayAreNotKept) {
    HudStillLayer layer;
    // Only the last of three draws stands still, and draws from 2 on are too little.
    EXPECT_EQ(Steps(layer, {"12c", "34c", "56c"}, 2), "d d d");
    // The layer still remembers "56c", which shares only draw 2 with "5bc", so the first step is
    // d; then "bc" repeats from 1, below the limit of 2, and is kept.
    EXPECT_EQ(Steps(layer, {"5bc", "6bc", "7bc"}, 2), "d k1 r1");
}

TEST(HudStillLayerTest, ALostPictureIsDrawnAgainBeforeItIsReused) {
    HudStillLayer layer;
    EXPECT_EQ(Steps(layer, {"ab", "ab", "ab"}), "d k0 r0");
    layer.Forget();
    // Forget drops the picture but not the memory of the last frame: "ab" counts as seen, so the
    // first step is k0 and not d.
    EXPECT_EQ(Steps(layer, {"ab", "ab"}), "k0 r0");
}

TEST(HudStillLayerTest, TheCoveredCellsHoldEveryBoxAndJoinAlongTheRows) {
    struct Case {
        const char* what;
        std::vector<HudRect> boxes;
        int width, height;
        const char* runs;
    };
    // Runs join along a row but not down the columns. The box at 60,28 is cut to 70x40, so its
    // cells start at column 48 and reach 22 wide, in a row 16 high and a last one of 8.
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
