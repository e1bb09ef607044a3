/*
 * Exercises the shared behaviour of AutoClosingContainer through two kinds, the bag lid and the
 * van door. Interact flips the open state and the animator's IsOpen flag, and an opening also
 * starts a two-second timer that shuts the container unless a press has closed it first. The kinds
 * differ in their sounds, which the tests count on an AudioSource, and focus is shown by switching
 * outlines on and off. BuildContainer adds the component and its animator to an object the caller
 * has made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameTest.h"
#include "delivery/PizzaBagLid.h"
#include "delivery/VanDoor.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Outline.h"

namespace {

using ContainerTest = GameTest;

// A lid or a door on its own object, with its animation controller, built the
// way a scene sets it up (fields before Awake).
AutoClosingContainer& BuildContainer(GameObject& object, bool door) {
    Engine::Get().BeginBuild();
    Animator& animator = object.AddComponent<Animator>();
    // The two arms have different class types, so one is cast to the common base and the other
    // then converts to it by itself.
    AutoClosingContainer& container = door
                                          ? static_cast<AutoClosingContainer&>(object.AddComponent<VanDoor>())
                                          : object.AddComponent<PizzaBagLid>();
    container.animator = &animator;
    Engine::Get().EndBuild();
    return container;
}

TEST_F(ContainerTest, PressOpensAndAutoCloseShutsAfterTheDelay) {
    for (bool door : {false, true}) {
        GameObject& object = Make(door ? "Door" : "Lid");
        AutoClosingContainer& container = BuildContainer(object, door);
        Animator& animator = *object.GetComponent<Animator>();
        EXPECT_FALSE(container.IsOpen());
        EXPECT_EQ(container.GetActionText(), "OPEN DOOR");

        container.Interact();
        EXPECT_TRUE(container.IsOpen()) << object.name;
        EXPECT_TRUE(animator.GetBool("IsOpen")) << object.name;
        EXPECT_EQ(container.GetActionText(), "CLOSE DOOR");

        // 1.9 s is short of the two-second delay, and 0.2 s more is past it.
        RunFor(1.9f);
        EXPECT_TRUE(container.IsOpen()) << object.name;
        RunFor(0.2f);
        EXPECT_FALSE(container.IsOpen()) << object.name;
        EXPECT_FALSE(animator.GetBool("IsOpen")) << object.name;
    }
}

TEST_F(ContainerTest, PressWhileOpenClosesAtOnceAndCancelsTheAutoClose) {
    for (bool door : {false, true}) {
        GameObject& object = Make(door ? "Door" : "Lid");
        AutoClosingContainer& container = BuildContainer(object, door);

        // Counted from this press, the container is closed at 1.5 s and reopened at 1.7 s. It is
        // still open at 2.7 s although the first timer was due at 2.0 s, open at 3.6 s, and shut
        // by 3.8 s, as the new timer ends at 3.7 s.
        container.Interact();
        RunFor(1.5f);
        container.Interact();
        EXPECT_FALSE(container.IsOpen()) << object.name;
        // Opened again just before the first auto-close was due: that one must
        // not shut it; only the new one, a full delay later.
        RunFor(0.2f);
        container.Interact();
        RunFor(1.0f);
        EXPECT_TRUE(container.IsOpen()) << object.name;
        RunFor(0.9f);
        EXPECT_TRUE(container.IsOpen()) << object.name;
        RunFor(0.2f);
        EXPECT_FALSE(container.IsOpen()) << object.name;
    }
}

TEST_F(ContainerTest, VanDoorSoundsOpenOnEveryPressAndCloseOnlyWhenItShutsItself) {
    const AudioClip* open = AudioClip::Get("door_open", 0.4f);
    const AudioClip* close = AudioClip::Get("door_close", 0.4f);
    struct Case {
        std::string name;
        std::function<void(VanDoor&)> play;
        size_t opens, closes;
    };
    // A press plays the opening sound whichever way the door moves, so opening and shutting by
    // hand gives 2 opens and 0 closes. The closing sound comes with the timed shutting alone: a
    // door left to itself gives 1 and 1.
    const Case cases[] = {
        {"closed by hand",
         [this](VanDoor& d) {
             d.Interact();
             RunFor(1.0f);
             d.Interact();
             RunFor(3.0f);
         },
         2, 0},
        {"closed by itself",
         [this](VanDoor& d) {
             d.Interact();
             RunFor(2.5f);
         },
         1, 1},
        {"reopened, then closed by itself",
         [this](VanDoor& d) {
             d.Interact();
             RunFor(2.5f);
             d.Interact();
             RunFor(2.5f);
         },
         2, 2},
    };
    for (const Case& c : cases) {
        GameObject& object = Make("Van door");
        AudioSource& source = object.AddComponent<AudioSource>();
        // The downcast holds because passing true makes BuildContainer add a VanDoor.
        auto& door = static_cast<VanDoor&>(BuildContainer(object, true));
        door.doorOpen = open;
        door.doorClose = close;
        door.doorSource = &source;
        c.play(door);
        EXPECT_EQ(source.playCount("door_open"), c.opens) << c.name;
        EXPECT_EQ(source.playCount("door_close"), c.closes) << c.name;
    }
}

TEST_F(ContainerTest, FocusLightsTheFirstTwoOutlinesOnly) {
    GameObject& object = Make("Lid");
    Engine::Get().BeginBuild();
    Outline& first = object.AddComponent<Outline>();
    Outline& second = object.AddComponent<Outline>();
    Outline& third = object.AddComponent<Outline>();
    PizzaBagLid& lid = object.AddComponent<PizzaBagLid>();
    // The third outline keeps the enabled state it started with, since only the first two entries
    // of the list are switched.
    lid.outline = {&first, &second, &third};
    Engine::Get().EndBuild();
    EXPECT_FALSE(first.enabled());
    EXPECT_FALSE(second.enabled());
    EXPECT_TRUE(third.enabled());

    lid.OnFocus();
    EXPECT_TRUE(first.enabled());
    EXPECT_TRUE(second.enabled());
    lid.OnLoseFocus();
    EXPECT_FALSE(first.enabled());
    EXPECT_FALSE(second.enabled());
    EXPECT_TRUE(third.enabled());
}

TEST_F(ContainerTest, BagLidFlapsOnEveryPressAndWhenItShutsItself) {
    GameObject& object = Make("Bag lid");
    AudioSource& source = object.AddComponent<AudioSource>();
    auto& lid = static_cast<PizzaBagLid&>(BuildContainer(object, false));
    lid.lidSound = AudioClip::Get("lid", 0.3f);
    lid.lidSource = &source;
    lid.Interact();
    RunFor(1.0f);
    lid.Interact();
    EXPECT_EQ(source.playCount("lid"), 2u) << "opened and shut by hand";
    // This opening and the timed shutting add one flap each to the two from the earlier presses,
    // making 4.
    lid.Interact();
    RunFor(3.0f);
    EXPECT_FALSE(lid.IsOpen());
    EXPECT_EQ(source.playCount("lid"), 4u) << "opened, then shut by itself";
}

TEST_F(ContainerTest, MissingAnimatorAndSoundsAreSkipped) {
    GameObject& object = Make("Bare door");
    // The door is added without BuildContainer, so it has no animator, clips or source assigned.
    // The second press shows that the state still flips after a timed close.
    VanDoor& door = object.AddComponent<VanDoor>();
    door.Interact();
    RunFor(2.5f);
    EXPECT_FALSE(door.IsOpen());
    door.Interact();
    EXPECT_TRUE(door.IsOpen());
}

}  // namespace
