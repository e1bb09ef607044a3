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

// The built command plays by itself from the first scene, in a fresh data
// folder: the first start through the menus, then the first delivery; the
// cash (the first start's 1000, the first daily reward, the level's reward)
// is in the save file afterwards. A second run on the same folder skips what
// the first start did and plays again.
class AutopilotCommandTest : public GameTest {
  protected:
    // Runs the autopilot and checks that `lines` come out in this order; the saved cash after it.
    float PlayAndRead(const std::string& game, const std::vector<std::string>& lines,
                      const std::vector<std::string>& absent = {}) {
        ChildProcess child({ChildProcess::CitybitePath(), "--autopilot", "--data-dir", game, "--seed", "7"}, dataDir);
        EXPECT_TRUE(child.started());
        EXPECT_EQ(child.Wait(600), 0) << child.Stdout() << child.Stderr();
        std::string out = child.Stdout();
        for (const std::string& line : absent)
            EXPECT_EQ(out.find(line), std::string::npos) << "'" << line << "' came out again in:\n" << out;
        size_t from = 0;
        for (const std::string& line : lines) {
            size_t at = out.find(line, from);
            EXPECT_NE(at, std::string::npos) << "no '" << line << "' after the earlier lines in:\n" << out;
            if (at == std::string::npos) return -1;
            from = at + line.size();
        }
        return nlohmann::json::parse(FileText(game + "/SavedGame.json")).at("coins").get<float>();
    }
    // Lines of the run's analytics file with this event name (and, for a user property, this property).
    static int AnalyticsLines(const std::string& game, const std::string& name, const std::string& property = "") {
        int found = 0;
        std::string analytics = FileText(game + "/analytics.jsonl");
        for (size_t at = 0, end; at < analytics.size(); at = end + 1) {
            end = analytics.find('\n', at);
            if (end == std::string::npos) end = analytics.size();
            nlohmann::json event = nlohmann::json::parse(analytics.substr(at, end - at));
            found += event.at("name") == name && (property.empty() || event.at("params").at("name") == property);
        }
        return found;
    }
};

TEST_F(AutopilotCommandTest, PlaysTheFirstStartThenOneDeliveryAndSavesTheCash) {
    const std::string game = dataDir + "/game";
    const int reward = FirstLevelReward();
    const std::vector<std::string> delivery = {"level 1 chosen",
                                               "in the van",
                                               "order accepted",
                                               "at the restaurant",
                                               "parcel collected",
                                               "parcel stowed",
                                               "at the customer",
                                               "parcel taken out",
                                               "delivered: +" + std::to_string(reward) + " cash",
                                               "took "};
    std::vector<std::string> first = {"splash screen",          "main menu, first start", "privacy notice accepted",
                                      "daily reward claimed",   "avatar chosen",          "flag chosen",
                                      "profile saved: ",        "reward message closed",  "garage opened",
                                      "vehicle chosen",         "rider chosen",           "mode chosen"};
    first.insert(first.end(), delivery.begin(), delivery.end());
    const float firstStartCash = 1000, firstDailyReward = 500;
    EXPECT_FLOAT_EQ(PlayAndRead(game, first), firstStartCash + firstDailyReward + reward);
    EXPECT_EQ(AnalyticsLines(game, "app_open"), 1);
    EXPECT_EQ(AnalyticsLines(game, "user_property", "sign_up_method"), 1);

    std::vector<std::string> second = {"splash screen", "main menu, profile saved earlier", "garage opened"};
    second.insert(second.end(), delivery.begin(), delivery.end());
    EXPECT_FLOAT_EQ(PlayAndRead(game, second, {"privacy notice", "daily reward", "avatar", "profile saved:"}),
                    firstStartCash + firstDailyReward + 2 * reward);
    EXPECT_EQ(AnalyticsLines(game, "app_open"), 2) << "one app-open event per run";
}
