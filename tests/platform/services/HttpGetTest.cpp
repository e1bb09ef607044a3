/*
 * Sends real HTTP requests to a server inside the test process and checks the outcome, status,
 * body and detail that come back. SetUp registers the routes before it starts the server; Get then
 * sends one request, steps engine frames until the callback has stored an answer, and hands that
 * answer to the test. The server's request counter shows when nothing was sent or a redirect was
 * left alone. The last two tests leave Get aside: one splits addresses without sending, the other
 * resets the engine while a request is running.
 */
#include "platform/services/HttpGet.h"

#include <gtest/gtest.h>

#include <optional>

#include "GameTest.h"
#include "LocalHttpServer.h"
#include "ServiceTestSupport.h"
#include "platform/Device.h"

namespace {
using namespace std::chrono_literals;

class HttpGetTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The offline test turns this flag off, so it is set again here before the other tests
        // rely on it.
        Device::SetNetworkReachable(true);
        auto& s = local.server();
        s.Get("/config.json", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"Interstitial_Timer": 13})", "application/json");
        });
        s.Get("/page.html", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html><body>Hello</body></html>", "text/html");
        });
        s.Get("/broken", [](const httplib::Request&, httplib::Response& r) {
            r.status = 500;
            r.set_content("server error", "text/plain");
        });
        // The target is a route that answers 200, so a client that followed the redirect would
        // report Ok instead of 302.
        s.Get("/moved", [this](const httplib::Request&, httplib::Response& r) {
            r.set_redirect(local.Url("/config.json"));
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            // 100 KiB is above the 64 KiB that Get allows, and set_content announces the length in
            // the headers.
            r.set_content(std::string(100 * 1024, 'x'), "text/plain");
        });
        s.Get("/big-unannounced", [](const httplib::Request&, httplib::Response& r) {
            // A chunked answer carries no length, so its size shows only as it arrives: 16 chunks
            // of 8 KiB make 128 KiB, twice the limit.
            r.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::string chunk(8 * 1024, 'y');
                for (int i = 0; i < 16; ++i)
                    if (!sink.write(chunk.data(), chunk.size())) return false;
                sink.done();
                return true;
            });
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            local.Pause(3s);
            r.set_content("{}", "application/json");
        });
        // One byte every 100 ms: each read is quick, the whole answer is not.
        s.Get("/drip", [this](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                for (int i = 0; i < 40; ++i) {
                    // Forty pauses of 100 ms add up to 4 s, so a limit on single reads would not
                    // trip; the 1 s deadline for the whole request has to.
                    if (!local.Pause(100ms) || !sink.write("z", 1)) return false;
                }
                sink.done();
                return true;
            });
        });
        ASSERT_TRUE(local.Start());
    }

    // Sends the request and steps frames until the answer comes.
    HttpResponse Get(const std::string& url, double deadline = 1.0) {
        GameObject& owner = Make("Asker");
        std::optional<HttpResponse> answer;
        HttpRequest request{url, 1.0, deadline, 64 * 1024};
        HttpGet(&owner, request, [&](HttpResponse response) { answer = std::move(response); });
        // No frame has been stepped yet, so an answer here would mean the callback ran inside
        // HttpGet.
        EXPECT_FALSE(answer) << "answered inside the call";
        // Waiting 5 s past the deadline lets a late answer still arrive, so the caller can judge
        // its outcome and timing.
        EXPECT_TRUE(StepUntil([&] { return answer.has_value(); }, deadline + 5)) << url;
        return answer.value_or(HttpResponse{});
    }

    LocalHttpServer local;
};

TEST_F(HttpGetTest, EachKindOfAnswerHasItsOutcome) {
    struct Case {
        std::string path;
        HttpOutcome outcome;
        int status;
        // Compared as a prefix; an empty string matches whatever body came, so those rows leave
        // the body unchecked.
        std::string bodyStart;
    };
    const Case cases[] = {
        {"/config.json", HttpOutcome::Ok, 200, R"({"Interstitial_Timer")"},
        {"/page.html", HttpOutcome::Ok, 200, "<html>"},
        {"/broken", HttpOutcome::HttpError, 500, "server error"},
        {"/moved", HttpOutcome::HttpError, 302, ""},
        {"/missing", HttpOutcome::HttpError, 404, ""},
        {"/big", HttpOutcome::TooLarge, 0, ""},
        {"/big-unannounced", HttpOutcome::TooLarge, 0, ""},
        {"/slow", HttpOutcome::TimedOut, 0, ""},
        {"/drip", HttpOutcome::TimedOut, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto started = std::chrono::steady_clock::now();
        HttpResponse answer = Get(local.Url(c.path));
        EXPECT_EQ(HttpOutcomeName(answer.outcome), std::string(HttpOutcomeName(c.outcome))) << answer.detail;
        // The oversized and timed-out rows expect 0, so a status the server had already sent is
        // not passed on.
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body.substr(0, c.bodyStart.size()), c.bodyStart);
        if (c.outcome == HttpOutcome::TimedOut) {
            // 2.5 s leaves slack above the 1 s deadline yet stays below the 3 s of /slow and the 4
            // s of /drip, so waiting for the full answer fails.
            EXPECT_LT(std::chrono::steady_clock::now() - started, 2.5s) << "the 1 s deadline was not held";
        }
        if (c.outcome != HttpOutcome::Ok) {
            EXPECT_FALSE(answer.detail.empty());
        }
    }
}

TEST_F(HttpGetTest, ARedirectIsNotFollowed) {
    int before = local.requests();
    HttpResponse answer = Get(local.Url("/moved"));
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(local.requests(), before + 1);
    EXPECT_EQ(answer.header("location"), local.Url("/config.json"));
}

TEST_F(HttpGetTest, ARefusedConnectionIsUnreachable) {
    HttpResponse answer = Get("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/config.json");
    EXPECT_EQ(answer.outcome, HttpOutcome::Unreachable) << HttpOutcomeName(answer.outcome);
    EXPECT_EQ(answer.status, 0);
}

TEST_F(HttpGetTest, OfflineSendsNothingAndStillAnswersInALaterFrame) {
    Device::SetNetworkReachable(false);
    HttpResponse answer = Get(local.Url("/config.json"));
    EXPECT_EQ(answer.outcome, HttpOutcome::Offline);
    EXPECT_EQ(local.requests(), 0);
}

TEST_F(HttpGetTest, AnAddressItWillNotAskIsRefusedWithoutSending) {
    // In turn: empty, a foreign scheme, no scheme, no host, a user name, port 0, a port above
    // 65535, letters in the port, a space and a line break.
    for (std::string url : {"", "ftp://127.0.0.1/x", "127.0.0.1/config.json", "http://", "http://user@127.0.0.1/",
                            "http://127.0.0.1:0/", "http://127.0.0.1:70000/", "http://127.0.0.1:12ab/",
                            "http://127.0.0.1/a b", "http://127.0.0.1/\n"}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(Get(url).outcome, HttpOutcome::BadAddress);
    }
    EXPECT_EQ(local.requests(), 0);
}

TEST_F(HttpGetTest, AddressesAreSplitIntoOriginAndTarget) {
    struct Case {
        std::string url, origin, target;
    };
    // A missing path becomes "/", a query is kept behind it, the fragment is dropped, and the
    // brackets of an IPv6 host stay in the origin.
    for (const Case& c : {Case{"http://127.0.0.1:8000/config.json", "http://127.0.0.1:8000", "/config.json"},
                          Case{"https://example.test", "https://example.test", "/"},
                          Case{"http://host.test?x=1#part", "http://host.test", "/?x=1"},
                          Case{"http://[::1]:8080/a", "http://[::1]:8080", "/a"}}) {
        SCOPED_TRACE(c.url);
        auto address = ParseHttpAddress(c.url);
        ASSERT_TRUE(address);
        EXPECT_EQ(address->origin, c.origin);
        EXPECT_EQ(address->target, c.target);
    }
}

TEST_F(HttpGetTest, ResetDuringASlowAnswerEndsItAtOnceAndDeliversNothing) {
    GameObject& owner = Make("Asker");
    bool answered = false;
    // The 30 s deadline is far beyond the test's 1 s bound, so a timeout cannot be what ends this
    // request.
    HttpGet(&owner, HttpRequest{local.Url("/slow"), 1.0, 30.0, 1024}, [&](HttpResponse) { answered = true; });
    Step(2);
    auto started = std::chrono::steady_clock::now();
    Engine::Reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_EQ(OutsideWork::Get().pending(), 0u);
    // Further frames give a callback that was wrongly kept the chance to run and be noticed.
    Step(3);
    EXPECT_FALSE(answered);
}
}  // namespace
