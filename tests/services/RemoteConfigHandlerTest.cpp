/*
 * Checks the table of remote values: its defaults, the server values laid over them, the reads by
 * key and by index, and the announcements of success and failure. A test serves a reply and builds
 * the initializer and the table on one object. It then runs until the table reports that it is
 * initialized, whether the fetch worked, failed or never began. The update and failure events are
 * static and so are shared by every table and listener.
 */
#include "ConfigServerWorld.h"
#include "platform/Time.h"
#include "ads/AdsController.h"
#include "core/GameStatics.h"
#include "services/FirebaseInitializer.h"
#include "services/FirebaseRemoteConfigHandler.h"

namespace {
using namespace std::chrono_literals;
using Type = remoteData::Type;

class RemoteConfigHandlerTest : public ConfigServerWorld {
protected:
    // The services' start-up and a table of `entries`, set as a scene sets them: before creation.
    FirebaseRemoteConfigHandler& Build(std::vector<std::optional<remoteData>> entries) {
        Engine::Get().BeginBuild();
        root = &Make("Services");
        // The initializer sits on the same object as the table, so destroying root removes both
        // and lets the next case start afresh.
        root->AddComponent<FirebaseInitializer>();
        auto& handler = root->AddComponent<FirebaseRemoteConfigHandler>();
        handler.RemoteData = std::move(entries);
        Engine::Get().EndBuild();
        return handler;
    }
    // The same, run until its start-up has ended.
    FirebaseRemoteConfigHandler& StartTable(std::vector<std::optional<remoteData>> entries) {
        table = &Build(std::move(entries));
        // A non-fatal check, because the fatal kind needs a function that returns void. On a
        // time-out the test goes on with the table as it is.
        EXPECT_TRUE(StepUntil([this] { return table->initialized; }, 8));
        Step(3);  // activation and the refresh it announces
        return *table;
    }

    // Both pointers refer to the latest build and are stale once root has been destroyed.
    FirebaseRemoteConfigHandler* table = nullptr;
    GameObject* root = nullptr;
};

TEST_F(RemoteConfigHandlerTest, ServerValuesFillTheTableByTheirDeclaredType) {
    Serve(200, R"({"Welcome": "  Yes ", "Rate": 2.5, "Whole": 30, "Flag": true, "Bad": "nan",
                   "Negative": "-5", "Empty": ""})");
    // Strings come back trimmed and in lower case, so "  Yes " reads as "yes". The number "nan" is
    // refused and leaves 7, while "-5" is accepted. An empty server string leaves the default.
    // Flag is listed twice on purpose, to see which default wins.
    StartTable({remoteData{"Welcome", "", "hello", Type::String}, remoteData{"Rate", "", "1", Type::Number},
                remoteData{"Whole", "", "1", Type::Number}, remoteData{"Flag", "", "false", Type::Bool},
                remoteData{"Bad", "", "7", Type::Number}, remoteData{"Negative", "", "7", Type::Number},
                remoteData{"Empty", "", "fallback", Type::String}, remoteData{"OnlyHere", "", "local", Type::String},
                remoteData{"Flag", "", "other", Type::Bool}});
    struct Case {
        std::string key;
        std::string read;
    };
    for (const Case& c : {Case{"Welcome", "yes"}, Case{"Rate", "2.5"}, Case{"Whole", "30"}, Case{"Flag", "true"},
                          Case{"Bad", "7"}, Case{"Negative", "-5"}, Case{"Empty", "fallback"},
                          Case{"OnlyHere", "local"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(table->GetRemoteDataValueByString(c.key), c.read);
    }
    // dict holds the defaults, not the fetched values, which is why it says "other" while the read
    // above gives the server's "true".
    EXPECT_EQ(table->dict["Flag"], "other") << "the later default wins in the defaults";
    EXPECT_EQ(table->GetRemoteDataValueByIndex(1), "2.5");
}

TEST_F(RemoteConfigHandlerTest, ReadsThatFindNothingUsableSayDefaultAndLogWhy) {
    Serve(200, "{}");
    // Three entries make the valid indexes 0 to 2: a usable one, one holding only blanks and one
    // with no data at all.
    StartTable({remoteData{"A", "", "x", Type::String}, remoteData{"B", "", "  ", Type::String}, std::nullopt});
    struct Case {
        std::function<std::string()> read;
        std::string error;
    };
    const Case cases[] = {
        {[this] { return table->GetRemoteDataValueByString(""); }, "GetRemoteDataValueByString: Key is null or empty."},
        {[this] { return table->GetRemoteDataValueByString("Z"); }, "GetRemoteDataValueByString: Key 'Z' not found."},
        {[this] { return table->GetRemoteDataValueByString("B"); },
         "GetRemoteDataValueByString: Value for key 'B' is empty. Returning default."},
        {[this] { return table->GetRemoteDataValueByIndex(3); },
         "GetRemoteDataValueByIndex: Index 3 out of range (0 to 2)."},
        {[this] { return table->GetRemoteDataValueByIndex(-1); },
         "GetRemoteDataValueByIndex: Index -1 out of range (0 to 2)."},
        {[this] { return table->GetRemoteDataValueByIndex(2); }, "GetRemoteDataValueByIndex: RemoteData[2] is null."},
        {[this] { return table->GetRemoteDataValueByIndex(1); },
         "GetRemoteDataValueByIndex: Value at index 1 is empty. Returning default."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Forgets earlier messages, so the expected one must come from this read.
        Log::ClearCapture();
        EXPECT_EQ(c.read(), "default");
        EXPECT_TRUE(Logged(c.error));
    }
    // Done last, because the range messages above depend on the table having three entries.
    table->RemoteData.clear();
    EXPECT_EQ(table->GetRemoteDataValueByIndex(0), "default");
    EXPECT_TRUE(Logged("GetRemoteDataValueByIndex: RemoteData array is null or empty."));
}

TEST_F(RemoteConfigHandlerTest, EveryFailedFetchLeavesTheDefaultsAndIsAnnouncedOnce) {
    struct Case {
        const char* what;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"500", 500, R"({"Timer": 13})"},
        {"non-JSON", 200, "<html></html>"},
        {"an array", 200, "[13]"},
        {"429", 429, R"({"Timer": 13})"},  // last: it throttles the fetches after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Serve(c.status, c.body);
        int failed = 0;
        // Added before the table starts, since the failure can be announced during start-up. The
        // listener refers to a local of this loop pass, so it must be removed before the pass
        // ends.
        FirebaseRemoteConfigHandler::RemoteConfigFailed.AddListener([&] { ++failed; });
        StartTable({remoteData{"Timer", "", "30", Type::Number}});
        // One more second gives a second announcement the chance to show itself.
        RunFor(1);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(table->GetRemoteDataValueByString("Timer"), "30");
        FirebaseRemoteConfigHandler::RemoteConfigFailed.RemoveAllListeners();
        GameObject::Destroy(root);
        Step();
    }
}

TEST_F(RemoteConfigHandlerTest, AStalledStartUpGivesUpAfterThreeRealSecondsEvenWhilePaused) {
    // With the check held, only the time-out can end the start-up.
    HoldDependencyCheck();
    Time::SetTimeScale(0);
    // Uses Build and not StartTable, which would run straight past the limit. The checks at 2.9 s
    // and 3.1 s stand on either side of three seconds, and time scale 0 shows that the limit does
    // not follow game time.
    auto& handler = Build({remoteData{"Timer", "", "30", Type::Number}});
    RunFor(2.9f);
    EXPECT_FALSE(handler.initialized);
    RunFor(0.2f);
    EXPECT_TRUE(handler.initialized);
    EXPECT_EQ(handler.GetRemoteDataValueByString("Timer"), "30");
    // The start-up never got past the dependency check, so nothing was fetched.
    EXPECT_EQ(local.requests(), 0);
}

TEST_F(RemoteConfigHandlerTest, StatusLinesAreWrittenOnlyWithTheAdFacadesDebugMode) {
    struct Case {
        const char* what;
        bool facade, debugMode;
    };
    for (Case c : {Case{"no facade", false, false}, Case{"facade, debug off", true, false},
                   Case{"facade, debug on", true, true}}) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        ResetGameStatics();
        Log::ClearCapture();
        // Forces the time-out, which has a status line of its own. It comes after the reset, since
        // a reset run lets go of a held check.
        HoldDependencyCheck();
        if (c.facade) Make("Ads").AddComponent<AdsController>().DebugMode = c.debugMode;
        auto& handler = Build({remoteData{"Timer", "", "30", Type::Number}});
        RunFor(3.1f);
        ASSERT_TRUE(handler.initialized);
        // The expected result is the flag itself: the line must be present with debug mode on and
        // absent in the other two cases.
        EXPECT_EQ(Logged("Firebase init TIMEOUT after 3 seconds"), c.debugMode);
        EXPECT_EQ(Logged("Default value applied: Timer = 30"), c.debugMode);
    }
}

TEST_F(RemoteConfigHandlerTest, WithNoAddressTheTableStartsOnItsDefaults) {
    // Start-up must still end without an address, and the server's request count of zero confirms
    // that nothing was asked.
    LaunchOptions::Current().configUrl.reset();
    StartTable({remoteData{"Timer", "", "30", Type::Number}, remoteData{"Flag", "", "false", Type::Bool}});
    EXPECT_EQ(table->GetRemoteDataValueByString("Timer"), "30");
    EXPECT_EQ(table->GetRemoteDataValueByString("Flag"), "false");
    EXPECT_EQ(local.requests(), 0);
}

TEST_F(RemoteConfigHandlerTest, ADisabledTableStopsListeningWhileOthersStillHear) {
    Serve(200, R"({"Timer": 13})");
    StartTable({remoteData{"Timer", "", "30", Type::Number}});
    int other = 0;
    FirebaseRemoteConfigHandler::OnRemoteConfigUpdated.AddListener([&] { ++other; });
    table->SetEnabled(false);
    // A marker: a table that still listened would refresh on the next line and replace it with the
    // served 13.
    table->RemoteData[0]->value = "kept";
    FirebaseRemoteConfigHandler::OnRemoteConfigUpdated.Invoke();
    EXPECT_EQ(other, 1);
    EXPECT_EQ(table->GetRemoteDataValueByString("Timer"), "kept");
    // Enabling subscribes the table again, so the following announcement overwrites the marker.
    table->SetEnabled(true);
    FirebaseRemoteConfigHandler::OnRemoteConfigUpdated.Invoke();
    EXPECT_EQ(table->GetRemoteDataValueByString("Timer"), "13");
}

TEST_F(RemoteConfigHandlerTest, AnAddedKeyJoinsTheDefaultsWithoutDroppingTheOthers) {
    Serve(200, R"({"Timer": 13})");
    StartTable({remoteData{"Timer", "", "30", Type::Number}, remoteData{"Flag", "", "false", Type::Bool}});
    EXPECT_EQ(table->AddOrUpdateKey("Timer", "99", "1"), "13") << "a known key answers with the service's value";
    // For an unknown key the second argument is the answer given now, and the third becomes the
    // default that the service reports later.
    EXPECT_EQ(table->AddOrUpdateKey("Extra", "now", "later"), "now");
    RunFor(1);
    EXPECT_EQ(RemoteConfig::Get().GetValue("Extra").StringValue(), "later");
    // Flag is not on the server, so its value can only come from the defaults. It would have lost
    // that source if adding Extra had replaced the whole set.
    EXPECT_EQ(RemoteConfig::Get().GetValue("Flag").source(), ValueSource::Default);
}
}  // namespace
