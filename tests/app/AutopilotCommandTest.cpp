#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "GameTest.h"
#include "platform/AppPaths.h"

namespace {
// What the first level pays, as the game's own data gives it.
int FirstLevelReward() {
    nlohmann::json levels = nlohmann::json::parse(FileText(AppPaths::contentPath() + "/levels.json"));
    return levels.at("levels").at(0).at("reward").get<int>();
}
}  // namespace

// The built command plays the first delivery by itself, in a fresh data folder,
// and the reward is in the save file afterwards.
class AutopilotCommandTest : public GameTest {};

TEST_F(AutopilotCommandTest, PlaysOneDeliveryAndSavesTheReward) {
    const std::string game = dataDir + "/game";
    ChildProcess child({ChildProcess::CitybitePath(), "--autopilot", "--data-dir", game, "--seed", "7"},
                       dataDir);
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.Wait(600), 0) << child.Stdout() << child.Stderr();

    const int reward = FirstLevelReward();
    const std::vector<std::string> lines = {"in the van",
                                            "order accepted",
                                            "at the restaurant",
                                            "parcel collected",
                                            "parcel stowed",
                                            "at the customer",
                                            "parcel taken out",
                                            "delivered: +" + std::to_string(reward) + " cash",
                                            "took "};
    std::string out = child.Stdout();
    size_t from = 0;
    for (const std::string& line : lines) {
        size_t at = out.find(line, from);
        ASSERT_NE(at, std::string::npos) << "no '" << line << "' after the earlier lines in:\n" << out;
        from = at + line.size();
    }
    nlohmann::json saved = nlohmann::json::parse(FileText(game + "/SavedGame.json"));
    EXPECT_FLOAT_EQ(saved.at("coins").get<float>(), static_cast<float>(reward));
}
