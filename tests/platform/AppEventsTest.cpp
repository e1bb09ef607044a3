/*
 * Checks which components hear the application's pause, resume and quit events. A recording
 * listener notes each event in order, and the tests call the engine directly as the platform
 * would.
 */
#include <gtest/gtest.h>

#include "GameTest.h"

namespace {
// Keeps the events in the order heard. When switchOff is set, it also disables that other listener
// in the middle of a pause or resume delivery.
class Listener : public Component {
  public:
    std::vector<std::string> heard;
    Listener* switchOff = nullptr;
    void OnApplicationPause(bool paused) override {
        heard.push_back(paused ? "pause" : "resume");
        if (switchOff) switchOff->SetEnabled(false);
    }
    void OnApplicationQuit() override { heard.push_back("quit"); }
};

class AppEventsTest : public GameTest {};

TEST_F(AppEventsTest, ReachOnlyLiveComponents) {
    auto& live = Make("Live").AddComponent<Listener>();
    auto& disabled = Make("Disabled").AddComponent<Listener>();
    disabled.SetEnabled(false);
    auto& parent = Make("Parent");
    auto& underInactive = Make("Child", &parent).AddComponent<Listener>();
    parent.SetActive(false);
    auto& doomed = Make("Doomed").AddComponent<Listener>();
    // Destroyed but not yet freed, as no frame runs before the checks; a Step in between would
    // leave the reference dangling when its list is read below.
    GameObject::Destroy(&doomed.gameObject());

    Engine::Get().SendToBackground();
    // Already in the background, so this second call must not send another pause.
    Engine::Get().SendToBackground();
    Engine::Get().SendToForeground();
    Engine::Get().RequestQuit();

    EXPECT_EQ(live.heard, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(disabled.heard.empty());
    EXPECT_TRUE(underInactive.heard.empty());
    EXPECT_TRUE(doomed.heard.empty());
    EXPECT_TRUE(Engine::Get().quitRequested());
}

TEST_F(AppEventsTest, ComponentSwitchedOffByAnEarlierListenerHearsNothing) {
    auto& first = Make("First").AddComponent<Listener>();
    auto& second = Make("Second").AddComponent<Listener>();
    // The first listener, created earlier, hears the pause first, so the engine must check that
    // the second is enabled at the moment of delivery, not when the round begins.
    first.switchOff = &second;
    Engine::Get().SendToBackground();
    EXPECT_EQ(first.heard, std::vector<std::string>{"pause"});
    EXPECT_TRUE(second.heard.empty());
}

TEST_F(AppEventsTest, QuitEndsTheRunAfterTheFrame) {
    Make().AddComponent<Listener>();
    Engine::Get().RunFor(0.1f);
    int64_t before = Engine::Get().frameCount();
    Engine::Get().RequestQuit();
    // With a quit pending, not even one of these 5 s of frames may run.
    Engine::Get().RunFor(5.0f);
    EXPECT_EQ(Engine::Get().frameCount(), before);
}
}  // namespace
