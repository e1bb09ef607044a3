/*
 * Checks the announcements made when the app goes to the background or returns, and the memory
 * sizes that a test can override. Listeners drop out in two ways, by their id or with the object
 * that owns them.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/AppStateNotifier.h"
#include "platform/Device.h"

namespace {
class AppStateAndDeviceTest : public GameTest {};

TEST_F(AppStateAndDeviceTest, ListenersHearTheAppLeaveAndComeBackWhileTheirOwnerLives) {
    GameObject& owner = Make("Owner");
    GameObject& other = Make("Other");
    std::vector<std::string> heard, otherHeard;
    AppStateNotifier::Subscribe(&owner, [&](AppState s) { heard.push_back(AppStateName(s)); });
    const uint64_t id = AppStateNotifier::Subscribe(&other, [&](AppState s) { otherHeard.push_back(AppStateName(s)); });
    Engine::Get().SendToBackground();
    // Removed between leaving and returning, so this listener hears only the first change.
    AppStateNotifier::Unsubscribe(id);
    Engine::Get().SendToForeground();
    GameObject::Destroy(&owner);
    // The first listener is never unsubscribed: destroying its owner must be enough, so the second
    // trip to the background goes unheard.
    Step();
    Engine::Get().SendToBackground();
    EXPECT_EQ(heard, (std::vector<std::string>{"Background", "Foreground"}));
    EXPECT_EQ(otherHeard, std::vector<std::string>{"Background"});
    EXPECT_EQ(AppStateNotifier::listenerCount(), 0u);
}

TEST_F(AppStateAndDeviceTest, MemorySizesCanBePlayedAndUnknownReadsMinusOne) {
    Device::SetSystemMemoryOverride(512);
    Device::SetGraphicsMemoryOverride(128);
    EXPECT_EQ(Device::systemMemoryMB(), 512);
    EXPECT_EQ(Device::graphicsMemoryMB(), 128);
    Device::SetGraphicsMemoryOverride(-1);
    const int graphics = Device::graphicsMemoryMB();
    // Without an override the answer depends on the machine, so only its form is checked: -1 for
    // unknown, otherwise above 0.
    EXPECT_TRUE(graphics == -1 || graphics > 0) << graphics;
    Device::Reset();
    EXPECT_NE(Device::systemMemoryMB(), 512);
}
}  // namespace
