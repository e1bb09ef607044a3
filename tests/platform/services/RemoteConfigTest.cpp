/*
 * Takes configuration values from a local server through fetch, activation and lookup, and checks
 * what is refused on the way. Serve sets the next reply, Fetch steps frames until the result
 * arrives, and FetchAndActivate adds the activation that makes fetched values visible. The reply
 * fields are shared between the test and the server's handler, so the mutex guards them. Until an
 * activation succeeds, lookups must keep giving the defaults set in SetUp.
 */
#include "platform/services/RemoteConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include "GameTest.h"
#include "LocalHttpServer.h"
#include "ServiceTestSupport.h"
#include "platform/Device.h"
#include "platform/LaunchOptions.h"
#include "platform/SettingsStore.h"

namespace {
using namespace std::chrono_literals;

class RemoteConfigTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A variable set in the shell that runs the tests would otherwise supply an address where
        // a test expects none.
        unsetenv(RemoteConfig::kAddressVariable);
        Device::SetNetworkReachable(true);
        local.server().Get("/config.json", [this](const httplib::Request&, httplib::Response& r) {
            // The handler runs on a server thread while the test changes these fields on its own.
            // A delayed reply pauses with the lock held, so a Serve made meanwhile waits.
            std::lock_guard lock(mutex);
            if (delayed) local.Pause(3s);
            r.status = status;
            for (auto& [name, value] : headers) r.set_header(name, value);
            r.set_content(body, contentType);
        });
        ASSERT_TRUE(local.Start());
        LaunchOptions::Current().configUrl = local.Url("/config.json");
        // Short limits make the reply delayed by 3 s time out inside the 2.5 s that the
        // slow-server test allows.
        config().SetTimeouts(1, 1);
        // The defaults differ from the values the tests serve, 30 against 13 and false against
        // true, so the text alone tells which one was read.
        config().SetDefaults({{"Interstitial_Timer", "30"}, {"PrivacyPolicy_Quarnel", "false"}});
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a variable set by one test would reach
        // the tests after it.
        unsetenv(RemoteConfig::kAddressVariable);
        GameTest::TearDown();
    }
    static RemoteConfig& config() { return RemoteConfig::Get(); }

    void Serve(int replyStatus, std::string replyBody, std::string type = "application/json") {
        // Status, body and type change under one lock, so a request cannot see half of the old
        // reply and half of the new.
        std::lock_guard lock(mutex);
        status = replyStatus;
        body = std::move(replyBody);
        contentType = std::move(type);
    }
    FetchResult Fetch() {
        GameObject& owner = Make("Fetcher");
        std::optional<FetchResult> result;
        config().Fetch(&owner, 0, [&](FetchResult r) { result = r; });
        EXPECT_FALSE(result) << "answered inside the call";
        EXPECT_TRUE(StepUntil([&] { return result.has_value(); }, 8));
        return result.value_or(FetchResult{});
    }
    bool FetchAndActivate() {
        // False therefore means either a failed fetch or an activation that brought nothing new; a
        // test that must tell them apart calls the steps itself.
        if (Fetch().failed) return false;
        GameObject& owner = Make("Activator");
        std::optional<bool> activated;
        config().Activate(&owner, [&](bool a) { activated = a; });
        // Activate answers in a later frame, and this single step is enough for it to arrive.
        Step();
        return activated.value_or(false);
    }

    std::mutex mutex;
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    bool delayed = false;
    // Last, so the server stops before the reply it serves is gone.
    LocalHttpServer local;
};

TEST_F(RemoteConfigTest, ServerAnswersThatAreRefusedLeaveTheDefaults) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        FetchFailureReason reason;
    };
    std::string tooManyKeys = "{";
    // Builds keys k0 to k256, with a comma before all but the first. The text stays under 3 KB, so
    // the number of keys is what gets it refused, not its size.
    for (int i = 0; i < 257; ++i) tooManyKeys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    tooManyKeys += "}";
    // The body in the first row would be a valid configuration, so the status alone must cause the
    // refusal.
    const Case cases[] = {
        {"500", 500, R"({"Interstitial_Timer": 13})", FetchFailureReason::Error},
        {"not JSON", 200, "<html><body>Sign in</body></html>", FetchFailureReason::Error},
        {"an array", 200, "[13, 14]", FetchFailureReason::Error},
        {"a bare number", 200, "13", FetchFailureReason::Error},
        {"oversized", 200, "{\"pad\":\"" + std::string(70 * 1024, 'p') + "\"}", FetchFailureReason::Error},
        {"257 keys", 200, tooManyKeys, FetchFailureReason::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows run against one service without a reset, so a value wrongly taken from one
        // reply could also show in the rows after it.
        Serve(c.status, c.body);
        FetchResult result = Fetch();
        EXPECT_TRUE(result.failed);
        EXPECT_FALSE(result.detail.empty());
        EXPECT_EQ(config().Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(config().Info().lastFetchFailureReason, c.reason);
        EXPECT_EQ(config().GetValue("Interstitial_Timer").source(), ValueSource::Default);
        EXPECT_EQ(config().GetValue("Interstitial_Timer").StringValue(), "30");
    }
}

TEST_F(RemoteConfigTest, ARefusedConnectionAndASlowServerFailAsErrors) {
    LaunchOptions::Current().configUrl =
        "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/config.json";
    EXPECT_TRUE(Fetch().failed);
    EXPECT_EQ(config().Info().lastFetchFailureReason, FetchFailureReason::Error);

    LaunchOptions::Current().configUrl = local.Url("/config.json");
    {
        // The lock must be released before Fetch, because the handler needs it to answer while
        // this thread waits for the result.
        std::lock_guard lock(mutex);
        delayed = true;
    }
    auto started = std::chrono::steady_clock::now();
    FetchResult slow = Fetch();
    EXPECT_TRUE(slow.failed);
    // A refused connection and a timeout share the reason Error, so the detail text is what tells
    // them apart.
    EXPECT_NE(slow.detail.find("timed out"), std::string::npos) << slow.detail;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2.5s);
}

TEST_F(RemoteConfigTest, FetchedScalarsBecomeRemoteValuesOnlyOnceActivated) {
    // One key for each kind of JSON value: whole number, boolean, fraction, a whole number written
    // as 30.0, padded text, object, array and null.
    Serve(200, R"({"Interstitial_Timer": 13, "PrivacyPolicy_Quarnel": true, "Rate": 2.5, "Big": 30.0,
                   "Name": "  Yes ", "Nested": {"a": 1}, "List": [1], "Nothing": null})");
    ASSERT_FALSE(Fetch().failed);
    EXPECT_EQ(config().GetValue("Interstitial_Timer").source(), ValueSource::Default) << "not activated yet";
    EXPECT_TRUE(Log::Contains("\"Nested\" ignored: nested values are not read"));
    EXPECT_TRUE(Log::Contains("\"List\" ignored"));
    EXPECT_TRUE(Log::Contains("\"Nothing\" ignored: null"));

    GameObject& owner = Make("Activator");
    std::optional<bool> activated;
    config().Activate(&owner, [&](bool a) { activated = a; });
    // The optional is still empty here, which shows that Activate did not call back inside the
    // call.
    EXPECT_FALSE(activated);
    Step();
    EXPECT_EQ(activated, true);

    struct Case {
        std::string key;
        ValueSource source;
        std::string text;
    };
    // Values are read back as text: 30.0 becomes "30" and the blanks around "Yes" are kept. Nested
    // was skipped and has no default, so it reads like an unknown key, as an empty static value.
    for (const Case& c : {Case{"Interstitial_Timer", ValueSource::Remote, "13"},
                          Case{"PrivacyPolicy_Quarnel", ValueSource::Remote, "true"},
                          Case{"Rate", ValueSource::Remote, "2.5"}, Case{"Big", ValueSource::Remote, "30"},
                          Case{"Name", ValueSource::Remote, "  Yes "}, Case{"Nested", ValueSource::Static, ""},
                          Case{"Unknown", ValueSource::Static, ""}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(config().GetValue(c.key).source(), c.source);
        EXPECT_EQ(config().GetValue(c.key).StringValue(), c.text);
    }
    // The keys come back sorted, without the object, the array and the null that were skipped.
    EXPECT_EQ(config().Keys(),
              (std::vector<std::string>{"Big", "Interstitial_Timer", "Name", "PrivacyPolicy_Quarnel", "Rate"}));
    EXPECT_TRUE(config().Info().fetchTime.has_value());

    // Nothing was fetched since the last activation, so this one must report false rather than
    // apply the same values again.
    config().Activate(&owner, [&](bool a) { activated = a; });
    Step();
    EXPECT_EQ(activated, false) << "nothing new to activate";
}

TEST_F(RemoteConfigTest, AnEmptyObjectLeavesEveryKeyOnItsDefault) {
    Serve(200, "{}");
    FetchAndActivate();
    EXPECT_EQ(config().Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(config().GetValue("Interstitial_Timer").source(), ValueSource::Default);
    EXPECT_EQ(config().GetValue("PrivacyPolicy_Quarnel").StringValue(), "false");
}

TEST_F(RemoteConfigTest, ValuesReadAsNumbersAndBooleansOnlyWhenTheyAreThem) {
    struct Case {
        std::string text;
        std::optional<double> number;
        std::optional<bool> boolean;
    };
    // An empty optional means the text is not a value of that type. " -5 " is read despite its
    // blanks, "1" and "0" count as both types, 1e999 is too large for a double, and "12abc" fails
    // because letters follow the digits.
    const Case cases[] = {
        {"13", 13.0, std::nullopt}, {" -5 ", -5.0, std::nullopt}, {"2.5", 2.5, std::nullopt},
        {"1", 1.0, true},           {"0", 0.0, false},            {"TRUE", std::nullopt, true},
        {"false", std::nullopt, false}, {"nan", std::nullopt, std::nullopt}, {"inf", std::nullopt, std::nullopt},
        {"-infinity", std::nullopt, std::nullopt}, {"1e999", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt}, {"", std::nullopt, std::nullopt}, {"yes", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        ConfigValue value(ValueSource::Remote, c.text);
        EXPECT_EQ(value.DoubleValue(), c.number);
        EXPECT_EQ(value.BooleanValue(), c.boolean);
    }
}

TEST_F(RemoteConfigTest, A429ThrottlesForItsRetryAfterWithoutSending) {
    {
        std::lock_guard lock(mutex);
        // Retry-After counts in seconds, so further fetches must be held back for 2 s.
        headers = {{"Retry-After", "2"}};
    }
    Serve(429, "slow down", "text/plain");
    EXPECT_TRUE(Fetch().failed);
    EXPECT_EQ(config().Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    ASSERT_TRUE(config().Info().throttledEndTime.has_value());

    // The server would now answer properly, so the next failure can only come from the throttle,
    // and the request count confirms that nothing was sent.
    Serve(200, R"({"Interstitial_Timer": 13})");
    const int sent = local.requests();
    EXPECT_TRUE(Fetch().failed);
    EXPECT_EQ(config().Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(local.requests(), sent) << "a throttled fetch went to the server";

    // Just past the 2 s wait. The header is still sent with the 200 that follows, and it must not
    // throttle a good answer.
    RunFor(2.1f);
    EXPECT_TRUE(FetchAndActivate());
    EXPECT_EQ(config().GetValue("Interstitial_Timer").StringValue(), "13");
}

TEST_F(RemoteConfigTest, AnAnswerForAnAskerThatIsGoneStillUpdatesTheServiceButCallsNobody) {
    Serve(200, R"({"Interstitial_Timer": 13})");
    GameObject& asker = Make("Asker");
    bool called = false;
    config().Fetch(&asker, 0, [&](FetchResult) { called = true; });
    // The asker is gone before any frame is stepped, so the callback has no owner left, yet the
    // service must still record the success.
    GameObject::Destroy(&asker);
    ASSERT_TRUE(StepUntil([] { return config().Info().lastFetchStatus == LastFetchStatus::Success; }));
    Step(2);
    EXPECT_FALSE(called);
}

TEST_F(RemoteConfigTest, WithNoAddressAFetchFailsWithoutSending) {
    // SetUp cleared the variable, so removing the option as well leaves the fetch without an
    // address.
    LaunchOptions::Current().configUrl.reset();
    FetchResult result = Fetch();
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.detail, "no configuration address is given");
    EXPECT_EQ(local.requests(), 0);
    EXPECT_EQ(config().GetValue("Interstitial_Timer").StringValue(), "30");
}

TEST_F(RemoteConfigTest, TheAddressComesFromTheOptionThenTheEnvironmentThenTheSetting) {
    // The sources are added from weakest to strongest and the earlier ones stay set, so each check
    // shows the new source winning over those below it.
    SettingsStore::SetString(RemoteConfig::kAddressSetting, "http://setting.test/c.json");
    LaunchOptions::Current().configUrl.reset();
    EXPECT_EQ(RemoteConfig::Address(), "http://setting.test/c.json");
    setenv(RemoteConfig::kAddressVariable, "http://environment.test/c.json", 1);
    EXPECT_EQ(RemoteConfig::Address(), "http://environment.test/c.json");
    LaunchOptions::Current().configUrl = "http://option.test/c.json";
    EXPECT_EQ(RemoteConfig::Address(), "http://option.test/c.json");
}
}  // namespace
