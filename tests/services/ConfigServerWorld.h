// Remote-service tests with a configuration server of their own on
// 127.0.0.1: it answers what the test last told it to serve, and the game
// fetches from it with one-second time-outs.
#pragma once

#include <mutex>
#include <string>

#include "LocalHttpServer.h"
#include "ServicesWorld.h"

class ConfigServerWorld : public ServicesWorld {
protected:
    void SetUp() override {
        ServicesWorld::SetUp();
        local.server().Get("/config.json", [this](const httplib::Request&, httplib::Response& r) {
            std::lock_guard lock(mutex);
            r.status = status;
            r.set_content(body, "application/json");
        });
        ASSERT_TRUE(local.Start());
        LaunchOptions::Current().configUrl = local.Url("/config.json");
        RemoteConfig::Get().SetTimeouts(1, 1);
    }
    void Serve(int replyStatus, std::string replyBody) {
        std::lock_guard lock(mutex);
        status = replyStatus;
        body = std::move(replyBody);
    }

private:
    std::mutex mutex;
    int status = 200;
    std::string body = "{}";

protected:
    LocalHttpServer local;  // last: stops before what it serves is gone
};
