// Tests of the remote services: a fresh data folder, the network reported
// up, no configuration address unless a test gives one, and the machine's
// own dependency check unless a test puts another in place.
#pragma once

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "GameTest.h"
#include "platform/Device.h"
#include "platform/LaunchOptions.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceDependencies.h"
#include "../platform/services/ServiceTestSupport.h"

class ServicesWorld : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        unsetenv(RemoteConfig::kAddressVariable);
        Device::SetNetworkReachable(true);
    }
    void TearDown() override {
        ServiceDependencies::Use(nullptr);
        GameTest::TearDown();
    }

    // The analytics lines recorded so far, session markers left out.
    static std::vector<nlohmann::json> AnalyticsEvents() {
        std::vector<nlohmann::json> events;
        std::ifstream in(LocalAnalytics::FilePath());
        for (std::string line; std::getline(in, line);) {
            auto event = nlohmann::json::parse(line);
            if (event["name"] != "session_start") events.push_back(event);
        }
        return events;
    }
    static size_t CountEvents(const std::string& name) {
        size_t n = 0;
        for (auto& e : AnalyticsEvents()) n += e["name"] == name;
        return n;
    }

    // A dependency check that answers only once the test lets it (or the run is reset).
    void HoldDependencyCheck() {
        held = std::make_shared<std::atomic<bool>>(true);
        ServiceDependencies::Use([hold = held](const DependencyFacts& facts, const CancelToken& token) {
            while (hold->load() && !token.cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return ServiceDependencies::CheckOnThisMachine(facts, token);
        });
    }
    void ReleaseDependencyCheck() { held->store(false); }

    std::shared_ptr<std::atomic<bool>> held;
};
