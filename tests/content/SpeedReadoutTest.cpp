/*
 * Checks that a readout wired to a speed gauge and a text shows, after one step of the engine, the
 * gauge's speed as a rounded whole number without its sign.
 */
#include "content/SpeedReadout.h"

#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/ui/Text.h"
#include "player/SpeedBasedFill.h"

class SpeedReadoutTest : public GameTest {};

TEST_F(SpeedReadoutTest, ShowsTheGaugesSpeedInWholeKilometresAnHourEitherWay) {
    GameObject& hud = Make("Gauge");
    auto& gauge = hud.AddComponent<SpeedBasedFill>();
    Text& text = Make("Readout").AddComponent<Text>();
    auto& readout = text.gameObject().AddComponent<SpeedReadout>();
    readout.gauge = &gauge;
    readout.text = &text;
    struct Case {
        float speed;
        const char* shown;
    };
    // 12.4 and 12.6 tell rounding from cutting off, and -30 must lose its sign.
    for (const Case& c : {Case{0, "0 km/h"}, Case{12.4f, "12 km/h"}, Case{12.6f, "13 km/h"}, Case{-30, "30 km/h"},
                          Case{0.2f, "0 km/h"}}) {
        gauge.speed = c.speed;
        Step();
        EXPECT_EQ(text.text, c.shown) << c.speed;
    }
}
