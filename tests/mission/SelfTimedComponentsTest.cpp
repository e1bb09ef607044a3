/*
 * Runs three small components that switch objects on or off by themselves, and checks the moment
 * of each switch by stepping game time to just before and just after it.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "mission/DeactivateProp.h"
#include "mission/Disable_me.h"
#include "mission/Enable_me.h"
#include "platform/Time.h"

namespace {

using SelfTimedComponentsTest = GameTest;

TEST_F(SelfTimedComponentsTest, PropGoesAfterItsTimeAndWaitsOutAPause) {
    struct Case {
        float time;
        float pausedFor;
    };
    // The third case tells game time from real time: with a 2 s pause, a prop counting real time
    // would be gone well before the check at 2.9 s of play.
    for (Case c : {Case{3.0f, 0.0f}, Case{1.0f, 0.0f}, Case{3.0f, 2.0f}}) {
        GameObject& prop = Make("Pole");
        prop.AddComponent<DeactivateProp>().time = c.time;
        Step();
        if (c.pausedFor > 0) {
            Time::SetTimeScale(0);
            RunFor(c.pausedFor);
            Time::SetTimeScale(1);
        }
        RunFor(c.time - 0.1f);
        EXPECT_TRUE(prop.activeSelf()) << "time " << c.time << " paused " << c.pausedFor;
        RunFor(0.2f);
        EXPECT_FALSE(prop.activeSelf()) << "time " << c.time << " paused " << c.pausedFor;
    }
}

TEST_F(SelfTimedComponentsTest, DisableMeRearmsOnEveryEnable) {
    GameObject& notice = Make("Notice");
    auto& disable = notice.AddComponent<Disable_me>();
    disable.delay = 1.0f;
    int calls = 0;
    disable._callfunction.AddListener([&] { ++calls; });
    RunFor(1.1f);
    EXPECT_FALSE(notice.activeSelf());
    EXPECT_EQ(calls, 1);

    // The second round checks at 0.9 s and 1.1 s after this enable, so the full delay must start
    // again and the listener must be called once more.
    notice.SetActive(true);
    RunFor(0.9f);
    EXPECT_TRUE(notice.activeSelf());
    RunFor(0.2f);
    EXPECT_FALSE(notice.activeSelf());
    EXPECT_EQ(calls, 2);
}

TEST_F(SelfTimedComponentsTest, EnableMeSwitchesItsEnvironmentOnAtCreation) {
    GameObject& environment = Make("Environment");
    environment.SetActive(false);
    // The build bracket lets the environment be assigned before the component is set going. No
    // frame is stepped afterwards, so the switch must have happened by EndBuild.
    Engine::Get().BeginBuild();
    GameObject& holder = Make("Holder");
    holder.AddComponent<Enable_me>().environment = &environment;
    Engine::Get().EndBuild();
    EXPECT_TRUE(environment.activeSelf());
}

}  // namespace
