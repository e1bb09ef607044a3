/*
 * Drives the manager's country look-up against a local HTTP server and checks what it accepts,
 * stores, logs and passes on to ad requests. The fixture registers a route for each kind of
 * answer; LookUp aims the manager at one of them and steps the engine until a closing log line
 * appears. Settings and the log capture outlive a single case, so the table tests clear them,
 * together with the engine, before each round, while the same server serves the whole test.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "AdsFixture.h"
#include "LocalHttpServer.h"
#include "../platform/services/ServiceTestSupport.h"
#include "core/StoredKeys.h"

using namespace std::chrono_literals;

namespace {
class CountryCheckTest : public AdsFixture {
  protected:
    void SetUp() override {
        // The base fixture goes first, and the routes are registered before local.Start(), so the
        // server never answers without them.
        AdsFixture::SetUp();
        auto& s = local.server();
        auto text = [](const std::string& body, int status = 200, const char* type = "text/plain") {
            return [body, status, type](const httplib::Request&, httplib::Response& r) {
                r.status = status;
                r.set_content(body, type);
            };
        };
        // The newline here and the spaces of the next route check that the answer is trimmed; the
        // lower case checks that it is stored in capitals, "fr\n" becoming "FR".
        s.Get("/fr", text("fr\n"));
        s.Get("/us", text("  US  "));
        // The body alone would pass as a code, so this route fails the look-up through its status.
        s.Get("/broken", text("DE", 500));
        s.Get("/html", text("<html><body>DE</body></html>", 200, "text/html"));
        s.Get("/three", text("DEU"));
        // These are two characters but three bytes in UTF-8, which catches a length check that
        // counts characters as well as a letter test that lets an accent through.
        s.Get("/accented", text("\xc3\xa9s"));
        s.Get("/big", text(std::string(4096, 'A')));
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            // Three seconds is well past the one-second limit that LookUp sets, so the valid "FR"
            // comes too late to count.
            local.Pause(3s);
            r.set_content("FR", "text/plain");
        });
        // One byte every 200 ms: each read is quick, the whole answer is not.
        s.Get("/drip", [this](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                // Twenty pauses of 200 ms put about 4 s before the "FR", so only a limit on the
                // whole exchange stops it. Blanks are sent because trimming would drop them:
                // without that limit the answer would be accepted. A Pause that returns false ends
                // the transfer early.
                for (int i = 0; i < 20; ++i)
                    if (!local.Pause(200ms) || !sink.write(" ", 1)) return false;
                sink.write("FR", 2);
                sink.done();
                return true;
            });
        });
        ASSERT_TRUE(local.Start());
    }

    // Builds the manager with the look-up aimed at `path` and waits for its answer.
    void LookUp(const std::string& path) {
        Build();
        // Cleared after Build, so the wait below can't be satisfied by a region line written
        // before this look-up.
        Log::ClearCapture();
        manager().countryLookupUrl = local.Url(path);
        manager().countryLookupSeconds = 1;
        manager().CountryCheck();
        EXPECT_TRUE(StepUntil(
            [] {
                return Log::Contains("[Region Check] Detected") || Log::Contains("[Region Check] Failed") ||
                       Log::Contains("[Region Check] Loaded");
            },
            6))
            << path;
    }
    LocalHttpServer local;
};

TEST_F(CountryCheckTest, OnlyATwoLetterAnswerIsTakenAndStored) {
    struct Case {
        const char* path;
        const char* code;
    };
    // An empty code marks a look-up that has to fail. "/missing" has no route, so the server
    // answers it with 404.
    const Case cases[] = {{"/fr", "FR"},    {"/us", "US"},  {"/broken", ""}, {"/html", ""},  {"/three", ""},
                          {"/accented", ""}, {"/big", ""},  {"/slow", ""},   {"/drip", ""}, {"/missing", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Engine::Reset();
        SettingsStore::DeleteAll();
        Log::ClearCapture();
        LookUp(c.path);
        EXPECT_EQ(manager().userCountryCode, c.code);
        // True for any non-empty code, as an empty string starts with its terminator.
        if (*c.code) {
            EXPECT_TRUE(Logged(std::string("[Region Check] Detected country: ") + c.code));
            EXPECT_EQ(StoredKeys::UserCountry.Get(), c.code);
        } else {
            EXPECT_TRUE(Logged("[Region Check] Failed to detect country, defaulting to unknown."));
            EXPECT_FALSE(StoredKeys::UserCountry.Exists()) << "a failed look-up stores nothing";
        }
    }
}

TEST_F(CountryCheckTest, AStoredCodeIsUsedAndABadOneLookedUpAgain) {
    struct Case {
        const char* name;
        std::function<void()> store;
        const char* code;
        bool askedTheServer;
    };
    // The stored value is kept only when it is a usable code. The other three rows have to fall
    // through to the server, whose "/fr" route turns them into "FR"; the last row writes an
    // integer directly, past the typed key.
    const Case cases[] = {
        {"good", [] { StoredKeys::UserCountry.Set("GB"); }, "GB", false},
        {"empty", [] { StoredKeys::UserCountry.Set(""); }, "FR", true},
        {"not a code", [] { StoredKeys::UserCountry.Set("<html>"); }, "FR", true},
        {"wrong type", [] { SettingsStore::SetInt("UserCountry", 44); }, "FR", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        SettingsStore::DeleteAll();
        Log::ClearCapture();
        c.store();
        // The server and its request count are shared by all rows, so each row compares against
        // the count from just before its own look-up.
        const int before = local.requests();
        LookUp("/fr");
        EXPECT_EQ(manager().userCountryCode, c.code);
        EXPECT_EQ(local.requests() > before, c.askedTheServer);
        // "GB" can be fixed in the text because the row that stores it is the only one expected to
        // load from the cache.
        EXPECT_EQ(Logged("[Region Check] Loaded cached country: GB"), !c.askedTheServer);
    }
}

TEST_F(CountryCheckTest, TheRegionLinesAreWrittenWithoutDebugMode) {
    Build([](AdsController& a, AdmobManager&) { a.DebugMode = false; });
    manager().countryLookupUrl = local.Url("/us");
    manager().CountryCheck();
    ASSERT_TRUE(StepUntil([] { return Log::Contains("[Region Check] Detected country: US"); }, 6));
    // The detected country reaches the ad request: "US" adds the rdp entry to the extras.
    EXPECT_EQ(manager().CreateAdRequest().extras.count("rdp"), 1u);
}
}  // namespace
