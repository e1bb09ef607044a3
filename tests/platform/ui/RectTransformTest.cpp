/*
 * Checks how anchors, pivot, size and position become a rectangle, with y growing upwards so that
 * min is the lower left corner. The first test places one element in a given parent, the second
 * chains the same sum through parents up to the canvas, and the last covers the scale between
 * window pixels and canvas units.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/ui/RectTransform.h"

namespace {
void ExpectRect(const UiRect& r, Vec2 min, Vec2 max, const char* name) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << name;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << name;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << name;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << name;
}
}  // namespace

class RectTransformTest : public GameTest {};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheElementInItsParent) {
    const UiRect parent{{100, 50}, {500, 250}};  // 400 x 200
    struct Case {
        const char* name;
        // The size is added to the span between the anchors. With both anchors on one point the
        // span is zero and the size stands as given; stretched over the 400 x 200 parent, a size
        // of -20 leaves 380 x 180, which is 10 in from each side.
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Vec2 min, max;
    } cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {40, 20}, {280, 140}, {320, 160}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 20}, {450, 220}, {490, 240}},
        {"bottom left, pivot centred", {0, 0}, {0, 0}, {.5f, .5f}, {20, 10}, {40, 20}, {100, 50}, {140, 70}},
        {"stretched with inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {110, 60}, {490, 240}},
        {"bar along the top", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 30}, {100, 220}, {500, 250}},
    };
    for (const auto& c : cases) {
        auto& object = Make(c.name);
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.sizeDelta = c.size;
        rect.SetAnchoredPosition(c.position);
        ExpectRect(rect.RectIn(parent), c.min, c.max, c.name);
    }
}

TEST_F(RectTransformTest, CanvasRectNestsThroughParentsAndACanvasFillsTheScreen) {
    auto& canvas = Make("Canvas");
    canvas.AddComponent<RectTransform>().sizeDelta = {3, 3};  // a canvas ignores its own size
    auto& panel = Make("Panel", &canvas);
    panel.AddComponent<RectTransform>().Stretch(100);
    auto& button = Make("Button", &panel);
    button.AddComponent<RectTransform>().Place({1, 0}, {-10, 10}, {200, 60});

    const Vec2 canvasSize{1280, 720};
    ExpectRect(canvas.GetComponent<RectTransform>()->CanvasRect(canvasSize), {0, 0}, {1280, 720}, "canvas");
    ExpectRect(panel.GetComponent<RectTransform>()->CanvasRect(canvasSize), {100, 100}, {1180, 620}, "panel");
    // The anchor is the panel's lower right corner, (1180, 100), and the offset moves it to (1170,
    // 110). The pivot is that same corner of the button, so its 200 x 60 reach left to 970 and up
    // to 170.
    ExpectRect(button.GetComponent<RectTransform>()->CanvasRect(canvasSize), {970, 110}, {1170, 170}, "button");
}

TEST(CanvasScaleTest, ReferenceWindowIsOneToOneAndOthersKeepTheLayoutOnScreen) {
    EXPECT_FLOAT_EQ(CanvasScale::PixelsPerUnit({1280, 720}), 1.0f);
    EXPECT_FLOAT_EQ(CanvasScale::PixelsPerUnit({2560, 1440}), 2.0f);
    // A 4:3 window: the canvas is taller than the reference and narrower, never both smaller.
    const Vec2 small = CanvasScale::CanvasSize({800, 600});
    EXPECT_NEAR(small.x / small.y, 800.0f / 600.0f, 1e-4f);
    EXPECT_GT(small.y, 720.0f);
    EXPECT_LT(small.x, 1280.0f);
    // A window without width gets the scale 1, not 0, so that dividing by the scale stays
    // possible.
    EXPECT_FLOAT_EQ(CanvasScale::PixelsPerUnit({0, 720}), 1.0f);
}
