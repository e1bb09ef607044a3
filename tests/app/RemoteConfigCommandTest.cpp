#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "GameTest.h"
#include "LocalHttpServer.h"
#include "platform/AppPaths.h"

// The built command fetches its remote configuration the way an operator
// serves it: the example file of the content folder, from a plain web server.
class RemoteConfigCommandTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const std::string example = FileText(AppPaths::contentPath() + "/config.json");
        ASSERT_FALSE(example.empty());
        local.server().Get("/config.json", [example](const httplib::Request&, httplib::Response& r) {
            r.set_content(example, "application/json");
        });
        ASSERT_TRUE(local.Start());
    }
    LocalHttpServer local;
};

TEST_F(RemoteConfigCommandTest, TheServedCooldownPacesTheRunsInterstitials) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/config.json";
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::vector<std::string> environment;
        std::string line;  // must come out
        bool fetched;      // the served 45 s reach the cooldown
    };
    const std::string served = local.Url("/config.json");
    const Case cases[] = {
        {"the option", {"--config-url", served}, {}, "Fetching Firebase Remote Config", true},
        {"the environment", {}, {"CITYBITE_CONFIG_URL=" + served}, "Fetching Firebase Remote Config", true},
        {"the option before the environment", {"--config-url", refused}, {"CITYBITE_CONFIG_URL=" + served},
         "Fetching Firebase Remote Config", false},
        {"no address", {}, {"CITYBITE_CONFIG_URL="}, "No remote configuration address", false},
        {"not a web address", {"--config-url", "ftp://127.0.0.1/config.json"}, {},
         "[Firebase] Could not resolve dependencies: UnavailableConfigAddress", false},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = {ChildProcess::CitybitePath(), "--autopilot", "--seed", "7",
                                              "--data-dir", dataDir + "/game" + std::to_string(run++)};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        ChildProcess child(arguments, dataDir, c.environment);
        ASSERT_TRUE(child.started());
        ASSERT_EQ(child.Wait(600), 0) << child.Stderr();
        const std::string out = child.Stdout() + child.Stderr();
        EXPECT_NE(out.find(c.line), std::string::npos) << "no '" << c.line << "' in:\n" << out;
        // Menus and the delivery show paced interstitials: each starts the cooldown in use at
        // that moment, 30 s until the served 45 s have been read (the network answers in real
        // time while the headless game runs ahead, so the first ones may come before it).
        const size_t read = out.find("Interstitial_Timer = 45");
        EXPECT_EQ(read != std::string::npos, c.fetched) << out;
        int cooldowns = 0;
        const std::string started = "Cooldown Started: ";
        for (size_t at = out.find(started); at != std::string::npos; at = out.find(started, at + 1)) {
            const std::string seconds = out.substr(at + started.size(), 2);
            EXPECT_EQ(seconds, c.fetched && at > read ? "45" : "30") << out;
            ++cooldowns;
        }
        EXPECT_GE(cooldowns, 1) << "the run showed no paced interstitial:\n" << out;
    }
}
