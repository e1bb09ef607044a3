#include <gtest/gtest.h>

#include "GameTest.h"
#include "content/Autopilot.h"
#include "player/PlayerActivate_KVR.h"
#include "player/TpsController_Custom.h"

namespace {

// A scene with the rider on foot and no van anywhere: the first step cannot finish.
class AutopilotTest : public GameTest {};

TEST_F(AutopilotTest, StepPastItsTimeLimitFailsTheRunNamingTheStep) {
    Engine::Get().BeginBuild();
    GameObject& rider = Make("Rider");
    rider.AddComponent<TpsController_Custom>();
    Make("PlayerActivate").AddComponent<PlayerActivate_KVR>().tpsPlayer = &rider;
    Make("Autopilot").AddComponent<Autopilot>();
    Engine::Get().EndBuild();

    testing::internal::CaptureStdout();
    RunFor(89.0f);
    EXPECT_FALSE(Engine::Get().quitRequested());
    RunFor(2.0f);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Engine::Get().quitRequested());
    EXPECT_FALSE(Autopilot::succeeded);
    const std::string line =
        "autopilot failed: the step 'walk to the van' did not finish within 90 game seconds";
    EXPECT_NE(out.find(line), std::string::npos) << out;
    EXPECT_TRUE(Logged(line));
}

}  // namespace
