/*
 * Tests three small visual components on objects made by hand, without loading the menu: arrows
 * that scroll a view while held, a background that fades between pictures, and a field that
 * empties when selected. Helpers in the fixture wire the components up, and RunFor moves game time
 * on. The expected values follow from time: a position is the start plus speed times seconds, and
 * the picture shown depends on how many waits and fades have passed.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "frontend/ClearLegacyInputField.h"
#include "frontend/ScrollButtonController.h"
#include "frontend/SmoothBackgroundTransition.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"

namespace {
class MenuVisualsTest : public GameTest {
  protected:
    // The view is handed over before the Step, so the controller has it by its first frame.
    // Positions are normalized: 0 is the left end and 1 the right.
    ScrollButtonController& Arrows(float start) {
        auto& view = Make("View").AddComponent<ScrollRect>();
        view.SetHorizontalNormalizedPosition(start);
        auto& arrows = Make("Arrows").AddComponent<ScrollButtonController>();
        arrows.scrollRect = &view;
        Step();
        return arrows;
    }
    float At(ScrollButtonController& arrows) { return arrows.scrollRect->horizontalNormalizedPosition(); }

    // Builds the background without stepping, so a test can still change the images before the
    // component's first frame. A full turn takes the wait of 3 seconds plus the given fade.
    SmoothBackgroundTransition& Background(int pictures, float fade) {
        GameObject& holder = Make("Background");
        auto& background = holder.AddComponent<SmoothBackgroundTransition>();
        background.bgImageA = &Make("A", &holder).AddComponent<Image>();
        background.bgImageB = &Make("B", &holder).AddComponent<Image>();
        for (int i = 0; i < pictures; ++i) background.backgroundSprites.push_back(Sprite::Get("bg_" + std::to_string(i)));
        background.fadeDuration = fade;
        background.waitBetween = 3;
        return background;
    }
    // The picture fully shown, or "" while neither image is opaque.
    std::string Showing(SmoothBackgroundTransition& bg) {
        // The comparison with 1 and 0 is exact, so any moment inside a fade yields the empty
        // string.
        if (bg.bgImageA->color.a == 1 && bg.bgImageB->color.a == 0) return bg.bgImageA->sprite->name();
        if (bg.bgImageB->color.a == 1 && bg.bgImageA->color.a == 0) return bg.bgImageB->sprite->name();
        return "";
    }
};

TEST_F(MenuVisualsTest, HoldingAnArrowScrollsAtItsSpeedWithinTheEndsUntilLetGo) {
    // The view moves by 0.3 a second: 0.2 becomes 0.5 after one second. Two seconds from 0.9 would
    // give 1.5 and are held at 1, and from 0.1 to the left they stop at 0.
    struct Case {
        const char* name;
        float start;
        bool right;
        float seconds;
        float end;
    } const cases[] = {
        {"right for one second", 0.2f, true, 1, 0.5f},
        {"left for one second", 0.5f, false, 1, 0.2f},
        {"right past the end", 0.9f, true, 2, 1.0f},
        {"left past the start", 0.1f, false, 2, 0.0f},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        auto& arrows = Arrows(c.start);
        c.right ? arrows.OnHoldRightButtonDown() : arrows.OnHoldLeftButtonDown();
        RunFor(c.seconds);
        arrows.OnButtonUp();
        EXPECT_NEAR(At(arrows), c.end, 0.02f) << c.name;
        const float released = At(arrows);
        RunFor(1);
        EXPECT_EQ(At(arrows), released) << c.name << ": letting go stops the scroll";
    }
}

TEST_F(MenuVisualsTest, TheSecondArrowPressedReplacesTheFirstScroll) {
    auto& arrows = Arrows(0.5f);
    arrows.OnHoldRightButtonDown();
    RunFor(1);
    arrows.OnHoldLeftButtonDown();  // without letting go of the first
    RunFor(1);
    // The position goes from 0.5 to 0.8 and back to 0.5. Had the first scroll kept running, the
    // two would cancel out and leave it at 0.8.
    EXPECT_NEAR(At(arrows), 0.5f, 0.02f) << "right then left, not both at once";
}

TEST_F(MenuVisualsTest, BackgroundAlternatesItsPicturesAndOneStaysStill) {
    auto& two = Background(2, 2);
    Step();
    EXPECT_EQ(Showing(two), "bg_0");
    // The wait ends at 3 seconds and the fade at 5, so 3.5 lies inside the fade and 5.5 after it.
    // Another 5 seconds make one more full turn, back to the first picture.
    RunFor(3.5f);
    EXPECT_EQ(Showing(two), "") << "half way through the fade";
    RunFor(2);
    EXPECT_EQ(Showing(two), "bg_1");
    RunFor(5);
    EXPECT_EQ(Showing(two), "bg_0");

    TearDown();
    SetUp();
    auto& one = Background(1, 2);
    // An alpha of 0.7 is neither shown nor hidden, so any touch by the component would be noticed.
    one.bgImageA->color.a = 0.7f;
    RunFor(10);
    EXPECT_EQ(one.bgImageA->color.a, 0.7f) << "one picture: nothing moves";
}

TEST_F(MenuVisualsTest, AFadeOfNoLengthSwitchesAtOnce) {
    auto& bg = Background(3, 0);
    Step();
    // Just past the wait of 3 seconds. With no fade the next picture must already be fully shown,
    // and the second run ends at 6.1, just past the second wait.
    RunFor(3.05f);
    EXPECT_EQ(Showing(bg), "bg_1");
    RunFor(3.05f);
    EXPECT_EQ(Showing(bg), "bg_2");
}

TEST_F(MenuVisualsTest, ABackgroundHiddenAndShownAgainCarriesOnCycling) {
    auto& bg = Background(2, 1);
    Step();
    RunFor(3.5f);  // in the middle of a fade
    bg.gameObject().SetActive(false);
    // Far longer than a whole turn, yet the time spent hidden must not move the cycle on.
    RunFor(10);
    bg.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(Showing(bg), "bg_0") << "the picture it was showing, fully shown";
    // The cycle starts over with a full wait: 3 seconds plus a fade of 1 make 4, so the second
    // picture is in place at 4.5.
    RunFor(4.5f);
    EXPECT_EQ(Showing(bg), "bg_1") << "the cycle runs again";
}

TEST_F(MenuVisualsTest, SelectingAFieldEmptiesIt) {
    GameObject& object = Make("Name");
    auto& field = object.AddComponent<InputField>();
    field.SetText("Player001");
    object.AddComponent<ClearLegacyInputField>();
    Step();
    field.Select();
    EXPECT_EQ(field.text(), "");
    field.Type("Ria");
    EXPECT_EQ(field.text(), "Ria");
}
}  // namespace
