/*
 * Turns each .txt script in the scenario folder into its own test case, listed when the tests are
 * registered, and expects the child process given its path to exit with 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ChildProcess.h"
#include "GameTest.h"

namespace {
// Subfolders are not searched, so the scripts in restart, which need an earlier run's data, stay
// out.
std::vector<std::string> ScenarioFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(CITYBITE_SCENARIO_DIR))
        if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
    // Directory iteration has no specified order.
    std::sort(files.begin(), files.end());
    return files;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    // GoogleTest wants unique names of letters, digits and underscores: a-b.txt and a_b.txt would
    // clash as a_b.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}
}  // namespace

// Every script in tests/scenarios runs through the built command, in a fresh
// data folder, as a player's machine would run it.
class ScenarioFolderTest : public GameTest, public testing::WithParamInterface<std::string> {};

TEST_P(ScenarioFolderTest, Passes) {
    ChildProcess child({ChildProcess::CitybitePath(), "--data-dir", dataDir + "/game", "--seed", "1",
                        "--seconds", "3600", "--script", GetParam()},
                       dataDir);
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.Wait(), 0) << child.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioFolderTest, testing::ValuesIn(ScenarioFiles()), TestName);
