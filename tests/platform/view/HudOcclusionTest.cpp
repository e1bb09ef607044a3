#include "platform/view/HudOcclusion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr Vec2 kWindow{1280, 720};
const HudRect kWholeWindow{0, 0, 1280, 720};
const HudRect kModalBox{280, 170, 720, 380};

HudElement Element(HudElement::Kind kind, HudRect rect, Color color = Colors::White) {
    HudElement e;
    e.kind = kind;
    e.rect = rect;
    e.clip = kWholeWindow;
    e.color = color;
    return e;
}

HudElement Box(HudRect rect, Color color) { return Element(HudElement::Kind::Image, rect, color); }

HudLayout Layout(std::vector<HudElement> elements) {
    HudLayout layout;
    layout.windowSize = kWindow;
    layout.elements = std::move(elements);
    return layout;
}

const Color kOpaque{0.1f, 0.1f, 0.15f, 1};
const Color kSeeThrough{0.1f, 0.1f, 0.15f, 0.95f};
}  // namespace

// What a modal's opaque box hides need not be drawn; anything of it that could show must be.
TEST(HudOcclusionTest, OnlyWhatALaterOpaqueBoxWhollyCoversIsLeftOut) {
    struct Case {
        std::string what;
        HudElement element;
        HudElement cover;
        bool coverFirst;
        bool hidden;
    };
    HudElement keyed = Element(HudElement::Kind::Button, {600, 180, 80, 40});
    keyed.hotkey = "Enter";  // its cap stands 14 pixels up, over the box's top edge
    HudElement scrolled = Box({400, 300, 200, 100}, kOpaque);
    scrolled.clip = {400, 300, 200, 50};
    const HudElement text = Element(HudElement::Kind::Text, {400, 300, 300, 60});
    const std::vector<Case> cases = {
        {"a text under the box", text, Box(kModalBox, kOpaque), false, true},
        {"the text over the box", text, Box(kModalBox, kOpaque), true, false},
        {"a box not quite opaque", text, Box(kModalBox, kSeeThrough), false, false},
        {"a picture, whose corners show through", text, [] {
             HudElement picture = Box(kModalBox, kOpaque);
             picture.sprite = "coin";
             return picture;
         }(), false, false},
        {"a box filled only part way", text, [] {
             HudElement bar = Box(kModalBox, kOpaque);
             bar.fill = 0.5f;
             return bar;
         }(), false, false},
        {"a text across the box's edge", Element(HudElement::Kind::Text, {200, 300, 300, 60}), Box(kModalBox, kOpaque),
         false, false},
        {"a text in the box's rounded corner", Element(HudElement::Kind::Text, {284.5f, 174.5f, 40, 20}),
         Box(kModalBox, kOpaque), false, false},
        {"a button whose key cap stands over the box's top", keyed, Box(kModalBox, kOpaque), false, false},
        {"a box cut by its scroll view hides nothing", text, scrolled, false, false},
    };
    for (const Case& c : cases) {
        const HudLayout layout =
            Layout(c.coverFirst ? std::vector{c.cover, c.element} : std::vector{c.element, c.cover});
        const HudOcclusion occlusion = HudOcclusion::Of(layout);
        EXPECT_EQ(occlusion.hidden[c.coverFirst ? 1 : 0], c.hidden) << c.what;
        EXPECT_FALSE(occlusion.hidden[c.coverFirst ? 0 : 1]) << c.what << ": the cover itself";
    }
}

TEST(HudOcclusionTest, AWholeWindowDimIsDrawnAroundTheOpaqueBoxOverItOnly) {
    const HudLayout layout =
        Layout({Box(kWholeWindow, {0, 0, 0, 0.55f}), Box(kModalBox, kOpaque), Box({40, 40, 200, 200}, {0, 0, 0, 0.6f}),
                Box({60, 60, 100, 100}, kOpaque)});
    const HudOcclusion occlusion = HudOcclusion::Of(layout);
    EXPECT_EQ(PlainBoxRounding(kWholeWindow, kWindow), 0) << "a dim with round corners leaves the corners bright";
    ASSERT_TRUE(occlusion.hole[0].has_value());
    const HudRect& hole = *occlusion.hole[0];
    // Within the box and clear of its rounded corners and smoothed edge, so no dimmed pixel goes missing.
    const float rounding = PlainBoxRounding(kModalBox, kWindow);
    ASSERT_GT(rounding, 0);
    const float clearance = 0.3f * rounding + 1;
    EXPECT_TRUE(hole.Inside({kModalBox.x + clearance, kModalBox.y + clearance, kModalBox.w - 2 * clearance,
                             kModalBox.h - 2 * clearance}));
    EXPECT_GT(hole.w * hole.h, 0.9f * kModalBox.w * kModalBox.h) << "most of the box's area is not dimmed in vain";
    // The world is left out only under the two opaque boxes; the dimmed world around them still shows.
    ASSERT_EQ(occlusion.opaque.size(), 2u);
    EXPECT_TRUE(occlusion.opaque[0].Inside(kModalBox));
    EXPECT_TRUE(occlusion.opaque[1].Inside({60, 60, 100, 100}));
    // A round-cornered box drawn in bands would show their smoothed edges as seams: it is drawn whole.
    EXPECT_FALSE(occlusion.hole[2].has_value());
    EXPECT_FALSE(occlusion.hole[1].has_value());
    EXPECT_FALSE(occlusion.hole[3].has_value());

    const HudOcclusion seeThrough =
        HudOcclusion::Of(Layout({Box(kWholeWindow, {0, 0, 0, 0.55f}), Box(kModalBox, kSeeThrough)}));
    EXPECT_FALSE(seeThrough.hole[0].has_value()) << "the dimmed world shows through a box that is not opaque";
}

// A loading screen covers the whole window; a modal's box leaves the minimap in its corner showing.
TEST(HudOcclusionTest, TheMinimapIsLeftOutOnlyUnderAnOpaqueBox) {
    for (const auto& [box, hidden] : {std::pair{kWholeWindow, true}, std::pair{kModalBox, false}}) {
        HudLayout layout = Layout({Box(box, kOpaque)});
        layout.minimapShown = true;
        layout.minimap = {80, 480, 210, 210};
        EXPECT_EQ(HudOcclusion::Of(layout).minimapHidden, hidden) << box.x;
    }
}
