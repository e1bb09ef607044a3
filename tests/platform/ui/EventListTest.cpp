/*
 * Checks what a listener list does when it is changed, above all by a listener that is running.
 * The listeners write to a string or counter captured by reference, so the text shows both who was
 * called and in what order.
 */
#include "platform/ui/EventList.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TEST(EventListTest, RemovingOneListenerLeavesTheOthersInOrder) {
    EventList<int> list;
    std::string heard;
    list.AddListener([&](int v) { heard += "a" + std::to_string(v); });
    ListenerId b = list.AddListener([&](int v) { heard += "b" + std::to_string(v); });
    list.AddListener([&](int v) { heard += "c" + std::to_string(v); });
    EXPECT_TRUE(list.RemoveListener(b));
    EXPECT_FALSE(list.RemoveListener(b)) << "a second removal of the same listener";
    // A default-made id belongs to no listener, so it is refused and the list stays as it was.
    EXPECT_FALSE(list.RemoveListener(ListenerId{}));
    list.Invoke(1);
    EXPECT_EQ(heard, "a1c1");
    EXPECT_EQ(list.listenerCount(), 2u);
}

TEST(EventListTest, AListenerRemovedDuringAnInvocationIsNotCalledInIt) {
    EventList<> list;
    std::string heard;
    ListenerId second;
    list.AddListener([&] {
        heard += "first ";
        list.RemoveListener(second);
        list.AddListener([&] { heard += "added "; });
    });
    second = list.AddListener([&] { heard += "second "; });
    list.Invoke();
    EXPECT_EQ(heard, "first ");
    heard.clear();
    list.Invoke();
    // This run adds one more listener as well, yet "added " is heard once: a listener added during
    // an Invoke waits for the next one.
    EXPECT_EQ(heard, "first added ");
}

TEST(EventListTest, RemoveAllAlsoSilencesAnInvocationUnderWay) {
    EventList<> list;
    int calls = 0;
    list.AddListener([&] {
        ++calls;
        list.RemoveAllListeners();
    });
    list.AddListener([&] { ++calls; });
    list.Invoke();
    EXPECT_EQ(calls, 1);
}
}  // namespace
