/*
 * Checks how a gauge image's fill follows speed divided by maxSpeed, by setting the speed,
 * stepping frames and reading the fill back.
 */
#include "GameTest.h"
#include "platform/ui/Image.h"
#include "player/SpeedBasedFill.h"

namespace {

class SpeedBasedFillTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        auto& object = Make("Gauge");
        image = &object.AddComponent<Image>();
        gauge = &object.AddComponent<SpeedBasedFill>();
        gauge->fillImage = image;
        gauge->maxSpeed = 100;
        gauge->fillSpeed = 0.5f;
    }
    Image* image = nullptr;
    SpeedBasedFill* gauge = nullptr;
};

TEST_F(SpeedBasedFillTest, EmptyAtStartThenEachFrameCoversItsShareOfTheRemainingDistance) {
    gauge->speed = 0;
    Step();
    EXPECT_EQ(image->fillAmount(), 0.0f);

    gauge->speed = 100;
    Step();
    // With fillSpeed 0.5 a frame closes kFrame / 0.5 of the remaining gap. If that share were 0.1,
    // the fill would read 0.1, then 0.1 + 0.9 * 0.1 = 0.19.
    const float share = kFrame / 0.5f;
    EXPECT_NEAR(image->fillAmount(), share, 1e-5f);
    Step();
    EXPECT_NEAR(image->fillAmount(), share + (1 - share) * share, 1e-5f);
}

TEST_F(SpeedBasedFillTest, TargetIsClampedAndApproachedFromBothSides) {
    // 250 / 100 is 2.5, which must clamp to 1. Later 25 gives 0.25 and -40 clamps to 0.
    gauge->speed = 250;
    RunFor(5.0f);
    EXPECT_NEAR(image->fillAmount(), 1.0f, 1e-3f);

    gauge->speed = 25;
    RunFor(5.0f);
    EXPECT_NEAR(image->fillAmount(), 0.25f, 1e-3f);

    gauge->speed = -40;
    RunFor(5.0f);
    EXPECT_NEAR(image->fillAmount(), 0.0f, 1e-3f);
}

TEST_F(SpeedBasedFillTest, ZeroMaxSpeedReadsAsEmptyInsteadOfDividingByZero) {
    gauge->maxSpeed = 0;
    gauge->speed = 30;
    RunFor(1.0f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
}

}  // namespace
