/*
 * Runs the built citybite command as a separate process and checks what a user would see: its exit
 * code, its messages and the files it leaves behind. Most tests go through Citybite(), which
 * starts the command, waits for it and returns a Result; the signal test holds its own
 * ChildProcess because it must act while the game is running. Captured output and scripts go to
 * the fixture's dataDir. Loops that look for a log or a save clear the game folder first, so that
 * one case cannot satisfy the checks of the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ChildProcess.h"
#include "GameTest.h"

namespace {
bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}
}  // namespace

class CitybiteCommandTest : public GameTest {
  protected:
    struct Result {
        int exitCode;
        std::string out, err;
    };

    // Blocks until the command ends or Wait's default of 120 seconds runs out, in which case
    // exitCode is -1. Callers pass only the options, so the program path goes in front here. Both
    // outputs are read after Wait, once the child has stopped writing.
    Result Citybite(std::vector<std::string> arguments, const std::vector<std::string>& environment = {}) {
        arguments.insert(arguments.begin(), ChildProcess::CitybitePath());
        ChildProcess child(arguments, dataDir, environment);
        EXPECT_TRUE(child.started()) << "could not start " << arguments[0];
        int code = child.Wait();
        return {code, child.Stdout(), child.Stderr()};
    }

    // The temporary stream closes at the end of its statement, so the text is fully written before
    // a child gets the path. The fixed name matters, since expected messages begin with "run.txt".
    // A second call in the same test replaces the first script.
    std::string WriteScript(const std::string& text) {
        std::string path = dataDir + "/run.txt";
        std::ofstream(path) << text;
        return path;
    }

    // A subfolder of dataDir, so a test can remove it between runs without losing the script or
    // the captured output beside it.
    std::string GameData() const { return dataDir + "/game"; }
    bool InGameData(const std::string& file) const {
        return std::filesystem::exists(GameData() + "/" + file);
    }
};

TEST_F(CitybiteCommandTest, HelpPrintsUsage) {
    auto result = Citybite({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(Has(result.out, "usage: citybite")) << result.out;
    EXPECT_EQ(result.err, "");
}

TEST_F(CitybiteCommandTest, BadOptionsExitWithCode2AndSayWhy) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "citybite: unknown option '--bogus'"},
        {{"--seconds", "soon"}, "citybite: --seconds takes a number"},
        {{"--level", "0"}, "citybite: --level takes a level number from 1"},
        {{"--seed"}, "citybite: --seed needs a value"},
    };
    // Messages are matched as fragments, so a row may give only the start of the sentence. A
    // refused command must also print its usage on stderr, whereas --help prints it on stdout and
    // leaves stderr empty.
    for (const auto& c : cases) {
        auto result = Citybite(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_TRUE(Has(result.err, c.message)) << result.err;
        EXPECT_TRUE(Has(result.err, "usage: citybite")) << result.err;
    }
}

TEST_F(CitybiteCommandTest, UnknownSceneIsRefusedBeforeTheGameBoots) {
    auto result = Citybite({"--data-dir", GameData(), "--scene", "Nowhere", "--seconds", "1"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(Has(result.err, "no scene named 'Nowhere'")) << result.err;
    // Quitting saves the game, so the absence of a save shows that play never began.
    EXPECT_FALSE(InGameData("SavedGame.json"));
}

TEST_F(CitybiteCommandTest, ScriptOutcomeIsTheExitCode) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> extra;
        int exitCode;
        const char* message;
        bool gameRan;
    } cases[] = {
        {"passes",
         "frames 2\nexpect-log \"random seed 99\"\nquit\nexpect-file-contains citybite.log \"seed 99\"\n",
         {},
         0,
         "run.txt passed",
         true},
        {"fails a check",
         "frames 1\nexpect-log \"never logged\"\nquit\n",
         {},
         1,
         "run.txt:2: expect-log \"never logged\": no logged line contains",
         true},
        {"outlasts --seconds",
         "wait 5\n",
         {"--seconds", "1"},
         1,
         "run.txt:1: wait 5: --seconds ran out",
         true},
        {"has a bad line", "frames 1\nteleport home\n", {}, 2, "run.txt:2: unknown step 'teleport'", false},
    };
    for (const auto& c : cases) {
        // Without this, the log and save of the case before would still be there, and the last
        // row, which expects no save, would fail.
        std::filesystem::remove_all(GameData());
        std::vector<std::string> arguments = {"--data-dir", GameData(), "--seed",
                                              "99",         "--script", WriteScript(c.script)};
        // The outlasting case adds --seconds 1 here, too short for its "wait 5" to finish.
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        auto result = Citybite(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << "\n" << result.err;
        EXPECT_TRUE(Has(result.err, c.message)) << c.name << "\n" << result.err;
        // FileText gives an empty string for a missing file, so this also fails when no log was
        // written. Even a refused script must leave its message in the log.
        EXPECT_TRUE(Has(FileText(GameData() + "/citybite.log"), c.message)) << c.name;
        EXPECT_EQ(InGameData("SavedGame.json"), c.gameRan) << c.name;
    }
}

TEST_F(CitybiteCommandTest, MissingScriptFileExitsWithCode2) {
    auto result = Citybite({"--data-dir", GameData(), "--script", dataDir + "/absent.txt"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(Has(result.err, "absent.txt: cannot read the script")) << result.err;
}

TEST_F(CitybiteCommandTest, SecondsRunsThatMuchGameTimeThenQuitsCleanly) {
    // The frame count is exact because it follows game time at 60 frames a second: 1.5 * 60 = 90.
    auto result = Citybite({"--data-dir", GameData(), "--seconds", "1.5"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::string log = FileText(GameData() + "/citybite.log");
    EXPECT_TRUE(Has(log, "Citybite quit after 90 frames")) << log;
    EXPECT_TRUE(InGameData("SavedGame.json")) << "quitting saves the game";
    EXPECT_TRUE(Has(log, "Loading scene Start")) << "play starts at the first scene";
    EXPECT_TRUE(Has(log, "Loading scene Splash")) << "which moves straight on to the splash";
}

// Rows leave the lower-ranked sources set too, so a wrong order shows up as a log in the wrong
// folder. In the last row CITYBITE_DATA_DIR is set but empty, which must count as not set;
// XDG_DATA_HOME then gets a citybite subfolder.
TEST_F(CitybiteCommandTest, DataFolderComesFromTheOptionThenTheEnvironmentThenXdg) {
    std::string option = dataDir + "/option", environment = dataDir + "/environment", xdg = dataDir + "/xdg";
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::string folder;
    } cases[] = {
        {{"--data-dir", option}, {"CITYBITE_DATA_DIR=" + environment, "XDG_DATA_HOME=" + xdg}, option},
        {{}, {"CITYBITE_DATA_DIR=" + environment, "XDG_DATA_HOME=" + xdg}, environment},
        {{}, {"CITYBITE_DATA_DIR=", "XDG_DATA_HOME=" + xdg}, xdg + "/citybite"},
    };
    for (const auto& c : cases) {
        for (const auto& folder : {option, environment, xdg}) std::filesystem::remove_all(folder);
        auto arguments = c.arguments;
        arguments.insert(arguments.end(), {"--seconds", "0"});
        auto result = Citybite(arguments, c.environment);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(std::filesystem::exists(c.folder + "/citybite.log")) << c.folder;
        // Each exists() adds 0 or 1. Together with the check above, a sum of 1 proves that neither
        // of the other folders received a log.
        int logs = 0;
        for (const auto& folder : {option, environment, xdg + "/citybite"})
            logs += std::filesystem::exists(folder + "/citybite.log");
        EXPECT_EQ(logs, 1) << "only " << c.folder << " is used";
    }
}

// Ctrl-C, a kill, and a closed terminal all end the game the way quitting does.
TEST_F(CitybiteCommandTest, TerminationQuitsAtAFrameBoundaryAndSaves) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        std::filesystem::remove_all(GameData());
        // No --seconds is given, so the game has no time limit of its own and the signal is what
        // should end it.
        ChildProcess child({ChildProcess::CitybitePath(), "--data-dir", GameData()}, dataDir);
        ASSERT_TRUE(child.started());
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The signal must reach a game that is already up, so poll the log for its starting line,
        // for 60 seconds at most.
        while (!Has(FileText(GameData() + "/citybite.log"), "Citybite starting") &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        child.Signal(signal);
        // A process killed outright by the signal would read as 128 + its number, for example 143
        // for SIGTERM (15). Getting 0 shows that the game caught it and quit by itself.
        EXPECT_EQ(child.Wait(), 0) << child.Stderr();
        EXPECT_TRUE(Has(FileText(GameData() + "/citybite.log"), "Citybite quit after"));
        EXPECT_TRUE(InGameData("SavedGame.json"));
    }
}

// Nothing could ever be saved there, so the game must not start and say later
// that it saves "at the next chance".
TEST_F(CitybiteCommandTest, DataFolderThatIsAFileIsRefusedAtStart) {
    const std::string file = dataDir + "/a-file";
    std::ofstream(file) << "not a folder";
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::string folder;
    } cases[] = {
        {{"--data-dir", file}, {}, file},
        {{"--data-dir", file + "/under/it"}, {}, file + "/under/it"},
        {{}, {"CITYBITE_DATA_DIR=" + file}, file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        auto arguments = c.arguments;
        // Keeps the run short if the folder is wrongly accepted.
        arguments.insert(arguments.end(), {"--seconds", "1"});
        auto result = Citybite(arguments, c.environment);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(Has(result.err, "citybite: cannot use the data folder " + c.folder)) << result.err;
        EXPECT_FALSE(Has(result.err, "Citybite starting")) << "the game must not start";
        // The refusal must leave the user's file as it was, neither replaced by a folder nor
        // written to.
        EXPECT_EQ(FileText(file), "not a folder");
    }
}
