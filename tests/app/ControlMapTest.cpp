/*
 * Checks how ControlMap turns held keys and pad positions into driving and walking axes, and how
 * it ties actions to keys, pad buttons and on-screen buttons. The axis test builds InputFrames by
 * hand and compares each result with an expected ControlAxes. The other two go through the action
 * table and a small tree of GameObjects, whose paths decide which key cap a button shows.
 */
#include "app/ControlMap.h"

#include <gtest/gtest.h>

#include <set>

#include "GameTest.h"
#include "platform/ui/Button.h"

namespace {
// Builds a frame in which just these keys are set as held; pad axes can be added to the result
// afterwards.
InputFrame Holding(std::initializer_list<Key> keys) {
    InputFrame input;
    for (Key k : keys) input.Set(k, true);
    return input;
}
}  // namespace

class ControlMapTest : public GameTest {};

TEST_F(ControlMapTest, KeysSticksAndTriggersMakeTheAxes) {
    struct Case {
        const char* what;
        InputFrame input;
        bool onFoot;
        ControlAxes expected;
    };
    // Pushing the stick up gives a negative LeftY, which must come out as forward = +1. The 0.6
    // sideways is expected to give a turn of 0.5, which fits a rest zone of 0.2 with the remainder
    // stretched to full range: (0.6 - 0.2) / 0.8 = 0.5.
    InputFrame stick;
    stick.Set(PadAxis::LeftX, 0.6f);
    stick.Set(PadAxis::LeftY, -1);
    // A push of 0.1 is small enough to count as no turn. The triggers subtract: 1 - 0.25 = 0.75
    // forward.
    InputFrame nudged;
    nudged.Set(PadAxis::LeftX, 0.1f);
    nudged.Set(PadAxis::RightTrigger, 1);
    nudged.Set(PadAxis::LeftTrigger, 0.25f);
    // Three inputs ask for full forward at once, and the sum must still be held to 1.
    InputFrame keysAndPad = Holding({Key::W, Key::Up});
    keysAndPad.Set(PadAxis::RightTrigger, 1);
    // Axes left out of an expectation keep their defaults and are compared as well, so a case also
    // fails when its input leaks into another axis. The same stick appears on foot and in a
    // vehicle, because only onFoot decides whether it moves the player forward.
    const std::vector<Case> cases = {
        {"W and A", Holding({Key::W, Key::A}), false, {.forward = 1, .turn = -1}},
        {"the arrows", Holding({Key::Down, Key::Right}), false, {.forward = -1, .turn = 1}},
        {"opposite keys cancel", Holding({Key::W, Key::S, Key::A, Key::D}), true, {}},
        {"space brakes", Holding({Key::Space}), false, {.brake = 1}},
        {"E lifts, Q lowers", Holding({Key::E}), false, {.lift = 1}},
        {"the stick walks, up being ahead", stick, true, {.forward = 1, .turn = 0.5f}},
        {"in a vehicle the stick only steers", stick, false, {.turn = 0.5f}},
        {"a stick at rest counts as let go; the triggers drive", nudged, false, {.forward = 0.75f}},
        {"keys and triggers together stay within full", keysAndPad, false, {.forward = 1}},
    };
    for (const Case& c : cases) {
        const ControlAxes axes = ControlMap::Axes(c.input, c.onFoot);
        EXPECT_NEAR(axes.forward, c.expected.forward, 1e-5f) << c.what;
        EXPECT_NEAR(axes.turn, c.expected.turn, 1e-5f) << c.what;
        EXPECT_NEAR(axes.lift, c.expected.lift, 1e-5f) << c.what;
        EXPECT_NEAR(axes.brake, c.expected.brake, 1e-5f) << c.what;
    }
}

TEST_F(ControlMapTest, NoKeyOrPadButtonServesTwoActions) {
    // The axes and the view. E lifts the helicopter and also acts on foot, where there is no rotor.
    std::set<Key> keys = {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right,
                          Key::Space, Key::Q, Key::C, Key::Equals, Key::Minus};
    std::set<PadButton> pads = {PadButton::RightShoulder, PadButton::Count};  // the brake; "no button"
    // insert().second is false when the value is already in the set, so an action clashes with the
    // reserved controls above as well as with earlier actions. PadButton::Count is let through
    // first, since several actions may have no pad button.
    for (const ButtonAction& action : ControlMap::Actions()) {
        EXPECT_TRUE(keys.insert(action.key).second) << action.what;
        EXPECT_TRUE(action.pad == PadButton::Count || pads.insert(action.pad).second) << action.what;
        EXPECT_FALSE(action.buttons.empty()) << action.what;
    }
}

TEST_F(ControlMapTest, AButtonShowsTheKeyOfTheActionThatNamesItByItsPathsEnd) {
    GameObject& canvas = Make("Canvas");
    GameObject& orders = Make("OrderPanel", &canvas);
    GameObject& accept = Make("Accept", &orders);
    // Has the same name as the other Accept but lacks OrderPanel above it, so it must get no key
    // cap: the name alone is not enough.
    GameObject& stray = Make("Accept", &canvas);
    GameObject& pedal = Make("RacePedalDown", &Make("VanControls", &canvas));
    GameObject& getIn = Make("GetInVan", &Make("FootControls", &canvas));
    struct Case {
        const GameObject* button;
        std::string cap;
    };
    for (const Case& c : {Case{&accept, "Enter"}, Case{&stray, ""}, Case{&pedal, "W"}, Case{&getIn, "F"}})
        EXPECT_EQ(ControlMap::KeyCapFor(*c.button), c.cap) << c.button->name;
    // The given path is compared from the button upwards. It may cover the whole path, but a
    // different parent or one level too many makes it fail.
    EXPECT_TRUE(ControlMap::PathEndsWith(accept, "Canvas/OrderPanel/Accept"));
    EXPECT_FALSE(ControlMap::PathEndsWith(accept, "Hud/OrderPanel/Accept"));
    EXPECT_FALSE(ControlMap::PathEndsWith(accept, "Root/Canvas/OrderPanel/Accept")) << "longer than the path";
    EXPECT_EQ(ControlMap::KeyCap(Key::Escape), "Esc");
}
