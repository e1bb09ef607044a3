/*
 * Checks how a list of HUD triangles is cut into draw calls. Each case builds runs of one fill
 * kind, flattens them, and hands them to PlanHudBatches with a worth of 1000 pixels. The resulting
 * batches are compared as short text, then walked to prove that they cover the input without gaps,
 * overlaps or reordering.
 */
#include "platform/view/HudBatches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr float kWorth = 1000;

// `count` triangles of one kind sharing `area` pixels.
std::vector<HudTriangle> Triangles(HudFill fill, size_t count, float area) {
    // The area is split evenly, so 6 triangles over 2000 pixels get about 333 each; what counts in
    // the cases is the run's total. The count must not be 0, as it is the divisor.
    return std::vector<HudTriangle>(count, HudTriangle{fill, area / static_cast<float>(count)});
}

// The run boundaries are lost here, so the planner has to find them again from the fills.
std::vector<HudTriangle> Joined(const std::vector<std::vector<HudTriangle>>& runs) {
    std::vector<HudTriangle> all;
    for (const auto& run : runs) all.insert(all.end(), run.begin(), run.end());
    return all;
}

// Writes batches in drawing order, such as "plainx2 opaquex2", so a failed case shows the whole
// plan at a glance.
std::string Describe(const std::vector<HudBatch>& batches) {
    std::string text;
    for (const HudBatch& b : batches) {
        const char* fill = b.fill == HudFill::Opaque ? "opaque" : b.fill == HudFill::Plain ? "plain" : "textured";
        text += std::string(text.empty() ? "" : " ") + fill + "x" + std::to_string(b.count);
    }
    return text;
}
}  // namespace

TEST(HudBatchesTest, SmallRunsJoinTheirNeighboursAndLargeOnesKeepTheirCheaperDraw) {
    struct Case {
        std::string what;
        std::vector<std::vector<HudTriangle>> runs;
        std::string batches;
    };
    const std::vector<Case> cases = {
        {"nothing to draw", {}, ""},
        {"one kind is one draw", {Triangles(HudFill::Plain, 4, 5000)}, "plainx4"},
        {"a small icon's opaque middle inside its blended rim",
         {Triangles(HudFill::Plain, 6, 2000), Triangles(HudFill::Opaque, 3, 300), Triangles(HudFill::Plain, 6, 100)},
         "plainx15"},
        {"a button's backing and icon under its label",
         {Triangles(HudFill::Plain, 10, 400), Triangles(HudFill::Opaque, 2, 200), Triangles(HudFill::Textured, 8, 300)},
         "texturedx20"},
        {"a large opaque box keeps its unblended draw",
         {Triangles(HudFill::Plain, 2, 100), Triangles(HudFill::Opaque, 2, 50000), Triangles(HudFill::Plain, 2, 100)},
         "plainx2 opaquex2 plainx2"},
        {"a large panel is not drawn through the font",
         {Triangles(HudFill::Textured, 4, 200), Triangles(HudFill::Plain, 2, 30000), Triangles(HudFill::Textured, 4, 200)},
         "texturedx4 plainx2 texturedx4"},
        {"a glyph is never drawn without the font, however small",
         {Triangles(HudFill::Plain, 2, 40000), Triangles(HudFill::Textured, 1, 1)},
         "plainx2 texturedx1"},
    };
    for (const Case& c : cases) {
        const std::vector<HudTriangle> triangles = Joined(c.runs);
        const std::vector<HudBatch> batches = PlanHudBatches(triangles, kWorth);
        EXPECT_EQ(Describe(batches), c.batches) << c.what;
        // Every triangle once, in order, drawn a way that draws its own kind.
        size_t next = 0;
        for (const HudBatch& b : batches) {
            EXPECT_EQ(b.first, next) << c.what;
            // Relies on the order of HudFill, Opaque below Plain below Textured: a batch can draw
            // its own kind and the lower ones, so a textured batch may take plain triangles but
            // not the reverse. The size bound keeps a batch that is too long from reading past the
            // end; the check after the loop then reports it.
            for (size_t i = b.first; i < b.first + b.count && i < triangles.size(); ++i)
                EXPECT_GE(b.fill, triangles[i].fill) << c.what << ", triangle " << i;
            next = b.first + b.count;
        }
        EXPECT_EQ(next, triangles.size()) << c.what;
    }
}
