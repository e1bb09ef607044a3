/*
 * Checks that the autopilot ends the whole run when one step overruns its time limit: it asks the
 * engine to quit, leaves its success flag false and reports the step by name, both on standard
 * output and in the log.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "content/Autopilot.h"
#include "mission/Level_KVR.h"
#include "player/PlayerActivate_KVR.h"
#include "player/TpsController_Custom.h"

namespace {

// An open-city level with the rider on foot and no vehicle anywhere: the
// first step, getting in, cannot finish.
class AutopilotTest : public GameTest {};

TEST_F(AutopilotTest, StepPastItsTimeLimitFailsTheRunNamingTheStep) {
    Engine::Get().BeginBuild();
    GameObject& rider = Make("Rider");
    rider.AddComponent<TpsController_Custom>();
    Make("PlayerActivate").AddComponent<PlayerActivate_KVR>().tpsPlayer = &rider;
    level openCity;
    openCity.BusStops.push_back({});
    Make("Levels").AddComponent<Level_KVR>().allLevels = {openCity};
    Make("Autopilot").AddComponent<Autopilot>();
    Engine::Get().EndBuild();

    testing::internal::CaptureStdout();
    // 89 seconds is still inside the 90 second limit, so no quit may be asked for yet; the 2
    // seconds after it make 91, just past the limit.
    RunFor(89.0f);
    EXPECT_FALSE(Engine::Get().quitRequested());
    RunFor(2.0f);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Engine::Get().quitRequested());
    EXPECT_FALSE(Autopilot::succeeded);
    const std::string line =
        "autopilot failed: the step 'get in the vehicle' did not finish within 90 game seconds";
    EXPECT_NE(out.find(line), std::string::npos) << out;
    EXPECT_TRUE(Logged(line));
}

}  // namespace
