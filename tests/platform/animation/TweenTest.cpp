/*
 * Checks tweens frame by frame: the value they apply, when they complete, and what ends them
 * early. Most tests start a tween, advance the engine and compare the target with a value worked
 * out by hand, while the returned handle tells whether the tween still runs. A tween belongs to a
 * target or owner and ends with it, and it also follows the time scale. Dropping the handle does
 * not stop a tween, so many tests ignore it.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/Time.h"
#include "platform/animation/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class TweenTest : public GameTest {
  protected:
    // Quarter-second frames land exactly on the quarter points of a tween.
    void StepQuarters(int quarters) {
        for (int i = 0; i < quarters; ++i) Engine::Get().Step(0.25f);
    }
};

TEST_F(TweenTest, MoveLandsExactlyOnTheTargetAtTheEnd) {
    auto& object = Make("Coin");
    object.transform().SetPosition({1, 2, 3});
    // Fractions that floats cannot hold exactly, so the exact comparison at the end shows that the
    // target itself is set and not a rounded sum.
    const Vec3 to{4.1f, -2.7f, 10.3f};
    auto tween = Tween::Move(object.transform(), to, 1.0f);
    RunFor(0.5f);
    EXPECT_NE(object.transform().position(), to);
    EXPECT_TRUE(tween.isActive());
    RunFor(0.5f);
    EXPECT_EQ(object.transform().position(), to);
    EXPECT_FALSE(tween.isActive());
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStarts) {
    auto& object = Make("Panel");
    Tween::Move(object.transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // Moved after the tween was created but before its first frame. A quarter of the way from 2 to
    // 10 is 4; a start taken at creation would give 2.5.
    object.transform().SetPosition({2, 0, 0});
    StepQuarters(1);
    EXPECT_FLOAT_EQ(object.transform().position().x, 4.0f);
}

TEST_F(TweenTest, EasesAtTheQuarterAndHalfway) {
    // The values follow from the curves over 0 to 10. At a quarter, InQuad gives 10 * 0.25² =
    // 0.625, OutQuad 10 * (1 - 0.75²) = 4.375, InOutQuad 10 * 2 * 0.25² = 1.25 and InOutSine 10 *
    // (1 - cos(45°)) / 2, about 1.464.
    struct Case {
        Ease ease;
        const char* name;
        float atQuarter, atHalf;
    } cases[] = {
        {Ease::Linear, "Linear", 2.5f, 5.0f},
        {Ease::InQuad, "InQuad", 0.625f, 2.5f},
        {Ease::OutQuad, "OutQuad", 4.375f, 7.5f},
        {Ease::InOutQuad, "InOutQuad", 1.25f, 5.0f},
        {Ease::InOutSine, "InOutSine", 1.4644661f, 5.0f},
    };
    auto& owner = Make("Counter");
    for (const auto& c : cases) {
        // Lies outside the range of 0 to 10, so a setter that never ran shows up.
        float value = -1;
        Tween::Float(owner, 0, 10, 1.0f, [&](float v) { value = v; }).SetEase(c.ease);
        StepQuarters(1);
        EXPECT_NEAR(value, c.atQuarter, 1e-4f) << c.name;
        StepQuarters(1);
        EXPECT_NEAR(value, c.atHalf, 1e-4f) << c.name;
        StepQuarters(2);
        EXPECT_EQ(value, 10.0f) << c.name;
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    auto& owner = Make("Counter");
    float value = -1;
    Tween::Float(owner, 0, 10, 1.0f, [&](float v) { value = v; });
    StepQuarters(2);
    // Halfway, OutQuad gives 10 * (1 - 0.5²) = 7.5, where a linear tween would give 5.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
}

TEST_F(TweenTest, EndlessYoyoColourComesBackToTheStartEveryTwoLegs) {
    auto& image = Make("Ring").AddComponent<Image>();
    const Color glow{1.0f, 0.3f, 0.1f, 0.6f};
    int completed = 0;
    // One leg lasts half a second, which is two quarter steps: the even legs end at the glow
    // colour's opposite, the starting white.
    auto tween = Tween::ColorOf(image, glow, 0.5f)
                     .SetEase(Ease::InOutSine)
                     .SetLoops(-1, LoopType::Yoyo)
                     .OnComplete([&] { ++completed; });
    StepQuarters(1);
    EXPECT_NE(image.color, glow);
    StepQuarters(1);
    EXPECT_EQ(image.color, glow);
    StepQuarters(2);
    EXPECT_EQ(image.color, Colors::White);
    // 40 quarters are 10 s or 20 legs, an even number, so the colour is back at the start.
    StepQuarters(40);
    EXPECT_EQ(image.color, Colors::White);
    EXPECT_TRUE(tween.isActive());
    // An endless tween has no natural end, so its callback does not run.
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, FiniteLoopsEndWhereTheirLastLegEnds) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float atOneAndAHalfLegs, atEnd;
    } cases[] = {
        {"yoyo there and back", 2, LoopType::Yoyo, 5.0f, 0.0f},
        {"yoyo there, back, there", 3, LoopType::Yoyo, 5.0f, 10.0f},
        {"restart twice", 2, LoopType::Restart, 5.0f, 10.0f},
    };
    auto& owner = Make("Counter");
    for (const auto& c : cases) {
        float value = -1;
        int completed = 0;
        Tween::Float(owner, 0, 10, 0.5f, [&](float v) { value = v; })
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completed; });
        // 0.75 s is one and a half legs. All rows read 5 here, yoyo on its way back and restart on
        // its second way up; the end values tell them apart.
        StepQuarters(3);
        EXPECT_FLOAT_EQ(value, c.atOneAndAHalfLegs) << c.name;
        // Another full run's worth of time, so every row is well past its end, and a callback that
        // ran per leg or again later would be counted.
        StepQuarters(2 * c.loops);
        EXPECT_EQ(value, c.atEnd) << c.name;
        EXPECT_EQ(completed, 1) << c.name;
    }
}

TEST_F(TweenTest, OnCompleteRunsOnceAtTheNaturalEnd) {
    auto& object = Make("Button");
    int completed = 0;
    Tween::Scale(object.transform(), {2, 2, 2}, 0.5f).OnComplete([&] { ++completed; });
    RunFor(0.4f);
    EXPECT_EQ(completed, 0);
    RunFor(2.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(object.transform().localScale(), Vec3(2, 2, 2));
}

TEST_F(TweenTest, TweenStartedOnCompleteCarriesOnFromTheEnd) {
    auto& object = Make("Coin");
    // The second tween is started from inside the first one's callback and takes its start from
    // where the first ended, (0, 5, 0). One quarter later it is halfway through its half second,
    // so x is 1.5 and y stays 5.
    Tween::Move(object.transform(), {0, 5, 0}, 0.5f).OnComplete([&] {
        Tween::Move(object.transform(), {3, 5, 0}, 0.5f).SetEase(Ease::Linear);
    });
    StepQuarters(2);
    EXPECT_EQ(object.transform().position(), Vec3(0, 5, 0));
    StepQuarters(1);
    EXPECT_FLOAT_EQ(object.transform().position().x, 1.5f);
    EXPECT_FLOAT_EQ(object.transform().position().y, 5.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutOnComplete) {
    auto& object = Make("Panel");
    int completed = 0;
    auto tween = Tween::Move(object.transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    RunFor(0.3f);
    tween.Kill();
    // A copy, so that any later movement shows up against it.
    Vec3 stoppedAt = object.transform().position();
    RunFor(2.0f);
    EXPECT_EQ(object.transform().position(), stoppedAt);
    EXPECT_FALSE(tween.isActive());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillAllTakesTheTweensOfItsTarget) {
    enum class Target { Object, Text, Image };
    // Text and image sit on the same object and share its transform. Killing by either component
    // therefore also ends the move, but leaves the other component's colour tween running.
    struct Case {
        const char* name;
        Target target;
        bool moveKilled, textKilled, imageKilled;
    } cases[] = {
        {"the object: everything on it", Target::Object, true, true, true},
        {"the text: its colour and its transform", Target::Text, true, true, false},
        {"the image: its colour and its transform", Target::Image, true, false, true},
    };
    for (const auto& c : cases) {
        auto& coin = Make("Coin");
        auto& text = coin.AddComponent<Text>();
        auto& image = coin.AddComponent<Image>();
        auto& bystander = Make("Bystander");
        auto move = Tween::Move(coin.transform(), {1, 1, 1}, 1.0f);
        auto textColour = Tween::ColorOf(text, Colors::Red, 1.0f);
        auto imageColour = Tween::ColorOf(image, Colors::Red, 1.0f);
        auto other = Tween::Move(bystander.transform(), {1, 1, 1}, 1.0f);

        if (c.target == Target::Object) Tween::KillAll(coin);
        if (c.target == Target::Text) Tween::KillAll(text);
        if (c.target == Target::Image) Tween::KillAll(image);

        EXPECT_EQ(move.isActive(), !c.moveKilled) << c.name;
        EXPECT_EQ(textColour.isActive(), !c.textKilled) << c.name;
        EXPECT_EQ(imageColour.isActive(), !c.imageKilled) << c.name;
        EXPECT_TRUE(other.isActive()) << c.name;
        // Clears this row's objects and tweens before the next row builds its own.
        Engine::Reset();
    }
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    auto& coin = Make("Coin");
    auto& label = Make("Label").AddComponent<Text>();
    auto& counter = Make("Counter");
    int completed = 0;
    float lastValue = -1;
    auto move = Tween::Move(coin.transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    auto colour = Tween::ColorOf(label, Colors::Red, 1.0f).OnComplete([&] { ++completed; });
    auto count =
        Tween::Float(counter, 0, 100, 1.0f, [&](float v) { lastValue = v; }).OnComplete([&] { ++completed; });
    RunFor(0.3f);
    GameObject::Destroy(&coin);
    // Destroys only the text component, while the calls around it destroy whole objects; both must
    // end the tweens that depend on them.
    GameObject::Destroy(&label);
    // The float tween changes nothing on this object. It is only the owner, and its end must stop
    // the calls to the setter.
    GameObject::Destroy(&counter);
    Step();
    // Taken one frame after the destruction, so only calls later than that would change it.
    float valueAtDestroy = lastValue;
    RunFor(2.0f);
    EXPECT_FALSE(move.isActive());
    EXPECT_FALSE(colour.isActive());
    EXPECT_FALSE(count.isActive());
    EXPECT_EQ(lastValue, valueAtDestroy);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroHoldsEveryTween) {
    auto& object = Make("Panel");
    auto tween = Tween::Move(object.transform(), {10, 0, 0}, 1.0f);
    RunFor(0.3f);
    Vec3 heldAt = object.transform().position();
    Time::SetTimeScale(0);
    RunFor(2.0f);
    EXPECT_EQ(object.transform().position(), heldAt);
    EXPECT_TRUE(tween.isActive());
    Time::SetTimeScale(1);
    // 0.3 + 0.75 s passes the duration of 1 s only because the two held seconds do not count.
    RunFor(0.75f);
    EXPECT_EQ(object.transform().position(), Vec3(10, 0, 0));
}

TEST_F(TweenTest, SceneUnloadKeepsOnlyTweensOnKeptObjects) {
    auto& kept = Make("Facade");
    kept.DontDestroyOnLoad();
    auto& sceneObject = Make("Panel");
    auto keptTween = Tween::Move(kept.transform(), {1, 0, 0}, 5.0f);
    auto sceneTween = Tween::Move(sceneObject.transform(), {1, 0, 0}, 5.0f);
    // Only the object marked to survive scene loads keeps its tween; the engine reset further down
    // ends that one too.
    Engine::Get().UnloadSceneObjects();
    EXPECT_TRUE(keptTween.isActive());
    EXPECT_FALSE(sceneTween.isActive());

    Engine::Reset();
    EXPECT_FALSE(keptTween.isActive());
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, BadArgumentsAreLoggedWithASafeOutcome) {
    auto& object = Make("Panel");
    // A negative duration is logged and the tween lands on its target within one frame.
    Tween::Move(object.transform(), {3, 0, 0}, -1.0f);
    Step();
    EXPECT_EQ(object.transform().position(), Vec3(3, 0, 0));
    EXPECT_TRUE(Logged("duration must be 0 s or more"));

    auto none = Tween::Float(object, 0, 1, 1.0f, nullptr);
    // Without a setter no tween starts, but the caller still gets a handle that can be asked.
    EXPECT_FALSE(none.isActive());
    EXPECT_TRUE(Logged("needs somewhere to apply its value"));

    float value = -1;
    // Zero loops are logged and the tween still runs to its end value.
    Tween::Float(object, 0, 10, 0.5f, [&](float v) { value = v; }).SetLoops(0);
    RunFor(1.0f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(Logged("loops must be -1 (endless) or 1 or more"));

    // An empty handle takes the call and logs it, so chained settings on a finished tween do no
    // harm.
    TweenHandle().SetEase(Ease::Linear);
    EXPECT_TRUE(Logged("the tween is over or was never started"));
}
