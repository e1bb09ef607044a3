/*
 * Checks how the remote services start and how analytics follows. The initializer runs a
 * dependency check, then announces success through a static event and a scene event, or logs why
 * it cannot. The analytics handler waits for the static event, or sets itself up at once when the
 * services are already running. Tests that need the time before readiness hold the check open and
 * release it later, and the recorded events are read back from the analytics file.
 */
#include "ServicesWorld.h"
#include "services/FirebaseAnalyticsHandler.h"
#include "services/FirebaseInitializer.h"

namespace {
class ServiceStartupTest : public ServicesWorld {
protected:
    FirebaseInitializer& MakeInitializer() { return Make("Initializer").AddComponent<FirebaseInitializer>(); }
    FirebaseAnalyticsHandler& MakeAnalytics() { return Make("Analytics").AddComponent<FirebaseAnalyticsHandler>(); }
    // Ended covers success, unresolved dependencies and errors alike, so callers check the outcome
    // themselves.
    bool WaitForStartUp(FirebaseInitializer& initializer) {
        auto task = initializer.WaitForFirebaseInitializedAsync();
        return StepUntil([task] { return task->ended(); });
    }
};

TEST_F(ServiceStartupTest, ReadyServicesAnnounceOnceAndAnalyticsRecordsTheAppOpen) {
    std::string heard;
    FirebaseInitializer::OnInitialized.AddListener([&] { heard += "static "; });
    FirebaseInitializer& initializer = MakeInitializer();
    initializer.onInitialized.AddListener([&] { heard += "scene "; });
    // Made before the check has finished, so this handler is set up by the announcement.
    FirebaseAnalyticsHandler& analytics = MakeAnalytics();
    EXPECT_FALSE(initializer.FirebaseInitialized()) << "ready inside the call that began the start-up";

    ASSERT_TRUE(WaitForStartUp(initializer));
    EXPECT_TRUE(initializer.FirebaseInitialized());
    // The order matters here: code listening to the static event hears it before the scene's own
    // listeners.
    EXPECT_EQ(heard, "static scene ");
    EXPECT_TRUE(Logged("[Firebase] Initialized successfully."));
    EXPECT_TRUE(analytics.isInitialized);
    EXPECT_EQ(LocalAnalytics::Get().sessionTimeout(), std::chrono::minutes(30));

    auto events = AnalyticsEvents();
    // The session marker is filtered out, which leaves the user property followed by the app-open
    // event.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "user_property");
    EXPECT_EQ(events[0]["params"]["name"], "sign_up_method");
    EXPECT_EQ(events[0]["params"]["value"], "Google");
    EXPECT_EQ(events[1]["name"], "app_open");

    analytics.InitializeFirebase_Analytics();
    RunFor(1);
    EXPECT_EQ(CountEvents("app_open"), 1u) << "the app-open event is once per run";
    EXPECT_EQ(heard, "static scene ");
}

TEST_F(ServiceStartupTest, UnresolvedDependenciesAreLoggedAndNothingIsAnnounced) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* status;
    };
    const Case cases[] = {
        {"an address that is not http", [] { LaunchOptions::Current().configUrl = "ftp://cfg"; },
         "UnavailableConfigAddress"},
        {"a data folder that is a file",
         [this] {
             // Puts a plain file where the data folder was, so the path exists but cannot be used
             // as a folder.
             std::filesystem::remove_all(dataDir);
             std::ofstream(dataDir) << "not a folder";
         },
         "UnavailableDataFolder"},
    };
    // The fixture is already set up at this point. The loop sets up and tears down once per case,
    // and the SetUp after it gives the fixture's own TearDown something to close.
    TearDown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.breakIt();
        int announced = 0;
        FirebaseInitializer::OnInitialized.AddListener([&] { ++announced; });
        FirebaseInitializer& initializer = MakeInitializer();
        FirebaseAnalyticsHandler& analytics = MakeAnalytics();
        ASSERT_TRUE(WaitForStartUp(initializer));
        RunFor(1);
        EXPECT_TRUE(Logged(std::string("[Firebase] Could not resolve dependencies: ") + c.status));
        EXPECT_FALSE(initializer.FirebaseInitialized());
        EXPECT_TRUE(initializer.ServicesUnavailable());
        EXPECT_EQ(announced, 0);
        EXPECT_FALSE(analytics.isInitialized);
        // Unresolved dependencies are an ordinary end of the task and not an error, unlike a check
        // that raises.
        EXPECT_FALSE(initializer.WaitForFirebaseInitializedAsync()->failed());
        TearDown();
        // Removes the plain file left by the second case, so that the path is free for the next
        // SetUp.
        std::filesystem::remove(dataDir);
    }
    SetUp();
}

TEST_F(ServiceStartupTest, ACheckThatRaisesEndsTheStartUpWithItsError) {
    // Returns an error text along with the status. That text must come back word for word as the
    // task's error. The fixture's TearDown puts the machine's own check back.
    ServiceDependencies::Use([](const DependencyFacts&, const CancelToken&) {
        return DependencyCheck{DependencyStatus::UnavailableOther, "cannot look at the data folder: loop"};
    });
    FirebaseInitializer& initializer = MakeInitializer();
    ASSERT_TRUE(WaitForStartUp(initializer));
    auto task = initializer.WaitForFirebaseInitializedAsync();
    EXPECT_TRUE(task->failed());
    EXPECT_EQ(task->error(), "cannot look at the data folder: loop");
    EXPECT_FALSE(initializer.FirebaseInitialized());
}

TEST_F(ServiceStartupTest, ASecondInitializerDestroysItsOwnObjectAndLeavesTheFirstAlone) {
    FirebaseInitializer& first = MakeInitializer();
    ASSERT_TRUE(WaitForStartUp(first));
    GameObject& later = Make("LaterScene");
    FirebaseInitializer& second = later.AddComponent<FirebaseInitializer>();
    EXPECT_TRUE(second.WaitForFirebaseInitializedAsync()->ended()) << "a start-up never begun has already ended";
    // Watches the object without keeping it alive: after the step it is empty, which shows that
    // the whole object went and not just the component.
    Ref<GameObject> laterRef(later);
    Step();
    EXPECT_FALSE(laterRef);
    EXPECT_EQ(FirebaseInitializer::Instance.get(), &first);
    EXPECT_TRUE(first.FirebaseInitialized());
}

TEST_F(ServiceStartupTest, LateSubscribersAreNotCalledButALateAnalyticsHandlerSetsItselfUp) {
    FirebaseInitializer& initializer = MakeInitializer();
    ASSERT_TRUE(WaitForStartUp(initializer));
    int late = 0;
    FirebaseInitializer::OnInitialized.AddListener([&] { ++late; });
    RunFor(1);
    EXPECT_EQ(late, 0);
    FirebaseAnalyticsHandler& analytics = MakeAnalytics();
    // Holds without a single step in between, so the handler looks at the state of the services
    // when it is added and does not rely on the event, which has already passed.
    EXPECT_TRUE(analytics.isInitialized);
    EXPECT_EQ(CountEvents("app_open"), 1u);
}

TEST_F(ServiceStartupTest, EventsBeforeSetUpAreDroppedQuietly) {
    // Keeps the services from becoming ready, so both early events surely arrive before set-up.
    HoldDependencyCheck();
    FirebaseInitializer& initializer = MakeInitializer();
    FirebaseAnalyticsHandler& analytics = MakeAnalytics();
    Step(3);
    Log::ClearCapture();
    analytics.LogFirebaseEvent("level_start");
    analytics.LogFirebaseEvent("level_start", "level", "2");
    EXPECT_TRUE(Log::Captured().empty());
    ReleaseDependencyCheck();
    ASSERT_TRUE(WaitForStartUp(initializer));
    analytics.LogFirebaseEvent("level_end", {{"level", "2"}, {"result", "won"}});
    auto events = AnalyticsEvents();
    // The user property, the app-open event and level_end. The two early level_start events were
    // dropped and not queued for later.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2]["name"], "level_end");
    EXPECT_EQ(nlohmann::json(events[2]["params"]).dump(), R"({"level":"2","result":"won"})");
}

TEST_F(ServiceStartupTest, AGroupEventNeverReadsPastItsShorterList) {
    FirebaseInitializer& initializer = MakeInitializer();
    FirebaseAnalyticsHandler& analytics = MakeAnalytics();
    ASSERT_TRUE(WaitForStartUp(initializer));
    struct Case {
        int total;
        std::vector<std::string> names, values;
        std::string params;
        bool warned;
    };
    // The number of pairs is the smallest of the total and the two list lengths, and never below
    // zero. A total of 5 with three names and two values gives two pairs and a warning; -1 gives
    // none and no warning.
    const Case cases[] = {
        {2, {"a", "b", "c"}, {"1", "2", "3"}, R"({"a":"1","b":"2"})", false},
        {5, {"a", "b", "c"}, {"1", "2"}, R"({"a":"1","b":"2"})", true},
        {-1, {"a"}, {"1"}, "{}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        Log::ClearCapture();
        analytics.LogFirebaseEvent_Group("group", c.total, c.names, c.values);
        EXPECT_EQ(nlohmann::json(AnalyticsEvents().back()["params"]).dump(), c.params);
        EXPECT_EQ(Logged("LogFirebaseEvent_Group: group asks for"), c.warned);
    }
}

TEST_F(ServiceStartupTest, ADestroyedHandlerUnsubscribesOnlyItself) {
    HoldDependencyCheck();
    FirebaseInitializer& initializer = MakeInitializer();
    int other = 0;
    FirebaseInitializer::OnInitialized.AddListener([&] { ++other; });
    GameObject& holder = Make("Analytics");
    holder.AddComponent<FirebaseAnalyticsHandler>();
    // Counts the listener above as well as the handler's own, so a drop of exactly one shows that
    // the handler removed only itself.
    const size_t subscribed = FirebaseInitializer::OnInitialized.listenerCount();
    GameObject::Destroy(&holder);
    Step();
    EXPECT_EQ(FirebaseInitializer::OnInitialized.listenerCount(), subscribed - 1);
    ReleaseDependencyCheck();
    ASSERT_TRUE(WaitForStartUp(initializer));
    EXPECT_EQ(other, 1);
    // The destroyed handler was gone before the announcement, so no app-open event may be
    // recorded.
    EXPECT_EQ(CountEvents("app_open"), 0u);
}
}  // namespace
