#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "GameTest.h"
#include "content/GarageData.h"
#include "platform/AppPaths.h"

namespace {
// What a level pays, as the game's own data gives it; `number` counts from 1.
int LevelReward(int number) {
    nlohmann::json levels = nlohmann::json::parse(FileText(AppPaths::contentPath() + "/levels.json"));
    return levels.at("levels").at(number - 1).at("reward").get<int>();
}

// What the first start buys in the garage, with the cash it has then.
GarageData::Item SecondVehicle() { return GarageData::Read().vehicles.at(1); }

// Runs the autopilot with `extra` arguments and checks that `lines` come out in
// this order and `absent` not at all. Returns its output, or empty when it failed.
std::string Play(const std::string& game, const std::string& outputFolder,
                 const std::vector<std::string>& extra, const std::vector<std::string>& lines,
                 const std::vector<std::string>& absent = {}, int seed = 7) {
    std::vector<std::string> arguments = {
        ChildProcess::CitybitePath(), "--autopilot", "--data-dir", game, "--seed", std::to_string(seed)};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    ChildProcess child(arguments, outputFolder);
    EXPECT_TRUE(child.started());
    EXPECT_EQ(child.Wait(600), 0) << child.Stdout() << child.Stderr();
    std::string out = child.Stdout();
    for (const std::string& line : absent)
        EXPECT_EQ(out.find(line), std::string::npos) << "'" << line << "' came out again in:\n" << out;
    size_t from = 0;
    for (const std::string& line : lines) {
        size_t at = out.find(line, from);
        EXPECT_NE(at, std::string::npos) << "no '" << line << "' after the earlier lines in:\n" << out;
        if (at == std::string::npos) return "";
        from = at + line.size();
    }
    return out;
}

float SavedCash(const std::string& game) {
    return nlohmann::json::parse(FileText(game + "/SavedGame.json")).at("coins").get<float>();
}

// Lines of the run's analytics file with this event name (and, for a user property, this property).
int AnalyticsLines(const std::string& game, const std::string& name, const std::string& property = "") {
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

// The number after `label` in the output, or -1.
float NumberAfter(const std::string& out, const std::string& label) {
    size_t at = out.find(label);
    return at == std::string::npos ? -1 : std::stof(out.substr(at + label.size()));
}
}  // namespace

// The built command plays by itself from the first scene, in a fresh data
// folder: the first start through the menus, where it buys the garage's
// second vehicle, a motorbike, then the first delivery on it (the bag, not
// the van's door); the cash (the first start's 1000, the first daily reward,
// less the motorbike, and the level's reward) is in the save file afterwards. A second run on the same folder skips what
// the first start did and plays again.
class AutopilotCommandTest : public GameTest {};

TEST_F(AutopilotCommandTest, PlaysTheFirstStartThenOneDeliveryAndSavesTheCash) {
    const std::string game = dataDir + "/game";
    const int reward = LevelReward(1);
    const std::vector<std::string> delivery = {"level 1 chosen",
                                               "on the motorbike",
                                               "order accepted",
                                               "at the restaurant",
                                               "parcel collected",
                                               "parcel stowed",
                                               "at the customer",
                                               "parcel taken out",
                                               "parcel handed over",
                                               "complete panel shown",
                                               "reward: +" + std::to_string(reward) + " cash saved",
                                               "took "};
    std::vector<std::string> first = {
        "splash screen",        "main menu, first start", "privacy notice accepted",
        "daily reward claimed", "avatar chosen",          "flag chosen",
        "profile saved: ",      "reward message closed",  "garage opened",
        "vehicle picked: " + SecondVehicle().name, "vehicle chosen", "rider chosen", "mode chosen"};
    first.insert(first.end(), delivery.begin(), delivery.end());
    const float firstStartCash = 1000, firstDailyReward = 500;
    EXPECT_FALSE(Play(game, dataDir, {}, first).empty());
    const float spent = static_cast<float>(SecondVehicle().price);
    EXPECT_FLOAT_EQ(SavedCash(game), firstStartCash + firstDailyReward - spent + reward);
    EXPECT_EQ(AnalyticsLines(game, "app_open"), 1);
    EXPECT_EQ(AnalyticsLines(game, "user_property", "sign_up_method"), 1);

    std::vector<std::string> second = {"splash screen", "main menu, profile saved earlier", "garage opened"};
    second.insert(second.end(), delivery.begin(), delivery.end());
    EXPECT_FALSE(
        Play(game, dataDir, {}, second, {"privacy notice", "daily reward", "avatar", "profile saved:"})
            .empty());
    EXPECT_FLOAT_EQ(SavedCash(game), firstStartCash + firstDailyReward - spent + 2 * reward);
    EXPECT_EQ(AnalyticsLines(game, "app_open"), 2) << "one app-open event per run";
}

struct LevelRun {
    std::string name;
    int number;                           // as --level counts, from 1
    int pickups;                          // coins or rings taken, each paying a coin burst
    std::vector<std::string> lines;       // in this order in the output, among others
    std::vector<std::string> extra = {};  // more arguments
    int seed = 7;                         // the traffic's and the phone's draws
};

void PrintTo(const LevelRun& run, std::ostream* out) { *out << run.name; }

// `citybite --autopilot --level N` plays level N to its end, each in a fresh
// data folder: its steps in order, the complete panel, and the cash it earned
// (the level's reward and a burst of 10 coins of 10 per pick-up) in the save file.
// Through the menus the garage's first vehicle is a motorbike; a run started
// in the gameplay scene itself has not been to the garage and takes the van.
class AutopilotLevelTest : public GameTest, public testing::WithParamInterface<LevelRun> {};

TEST_P(AutopilotLevelTest, FinishesTheLevelAndSavesTheReward) {
    const LevelRun& run = GetParam();
    const std::string game = dataDir + "/game";
    std::vector<std::string> lines = run.lines;
    lines.insert(lines.end(), {"complete panel shown", "reward: +", "took "});
    std::vector<std::string> arguments = {"--level", std::to_string(run.number)};
    arguments.insert(arguments.end(), run.extra.begin(), run.extra.end());
    std::string out = Play(game, dataDir, arguments, lines, {}, run.seed);
    ASSERT_FALSE(out.empty());
    constexpr float kBurstCash = 10 * 10;
    EXPECT_FLOAT_EQ(NumberAfter(out, "reward: +"), LevelReward(run.number) + run.pickups * kBurstCash) << out;
    EXPECT_FLOAT_EQ(SavedCash(game), NumberAfter(out, "cash saved, ")) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AutopilotLevelTest,
    testing::Values(LevelRun{"Level1",
                             1,
                             0,
                             {"read the objectives", "on the motorbike", "order accepted",
                              "at the restaurant", "parcel collected", "parcel stowed", "on the motorbike",
                              "at the customer", "parcel taken out", "parcel handed over"}},
                    LevelRun{"Level1InTheVan",
                             1,
                             0,
                             {"read the objectives", "in the van", "order accepted", "at the restaurant",
                              "parcel collected", "parcel stowed", "in the van", "at the customer",
                              "parcel taken out", "parcel handed over"},
                             {"--scene", "Gameplay"}},
                    // A car turning across the van's way stands in the junction, seeing the van:
                    // the van waits for it instead of pushing in and backing off for ever.
                    LevelRun{"Level1PastACarStandingInTheJunction",
                             1,
                             0,
                             {"in the van", "order accepted", "at the restaurant", "in the van", "at the customer"},
                             {"--scene", "Gameplay"},
                             37},
                    LevelRun{"Level3PastACarStandingInTheJunction",
                             3,
                             0,
                             {"in the van", "done: Race the rival to the burger place", "at the customer"},
                             {"--scene", "Gameplay"},
                             14},
                    LevelRun{"Level2",
                             2,
                             0,
                             {"skipped the opening cut-scene", "parcel collected", "parcel stowed",
                              "a food cut-scene plays", "in the van", "done: Drive to the market street",
                              "a cut-scene plays", "done: Take the lunch to the office and get out",
                              "parcel taken out", "done: Walk to the office door"}},
                    LevelRun{"Level3",
                             3,
                             0,
                             {"skipped the opening cut-scene", "in the van",
                              "done: Race the rival to the burger place", "parcel collected", "parcel stowed",
                              "in the van", "at the customer", "parcel taken out", "parcel handed over"}},
                    LevelRun{"Level4",
                             4,
                             5,
                             {"skipped the opening cut-scene", "done: Walk to the van", "in the van",
                              "picked up 5 coins", "done: Collect the five cash bags, then park at the bank",
                              "knocked down 6 robbers"}},
                    LevelRun{"Level5",
                             5,
                             6,
                             {"skipped the opening cut-scene", "in the helicopter", "through ring 1",
                              "through ring 6", "through every ring"}}),
    [](const testing::TestParamInfo<LevelRun>& info) { return info.param.name; });
