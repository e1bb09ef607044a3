#include <gtest/gtest.h>

#include <filesystem>

#include "ChildProcess.h"
#include "GameTest.h"

// Scripts that need an earlier run's data folder: each script in
// tests/scenarios/restart runs after the named first script, on one folder,
// as a player's second start of the app.
class RestartScriptsTest : public GameTest {};

TEST_F(RestartScriptsTest, ASecondStartFindsWhatTheFirstSaved) {
    const std::string scenarios = CITYBITE_SCENARIO_DIR;
    const std::string runs[] = {scenarios + "/first_start_through_the_menus_to_a_level_and_home.txt",
                                scenarios + "/restart/second_start_with_the_saved_profile.txt"};
    for (const std::string& script : runs) {
        ChildProcess child({ChildProcess::CitybitePath(), "--data-dir", dataDir + "/game", "--seed", "1", "--seconds",
                            "600", "--script", script},
                           dataDir);
        ASSERT_TRUE(child.started());
        ASSERT_EQ(child.Wait(), 0) << script << "\n" << child.Stderr();
    }
}
