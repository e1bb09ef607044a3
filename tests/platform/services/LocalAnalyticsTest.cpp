/*
 * Logs events through the analytics service and reads its file back as one JSON object per line.
 * SetUp replaces the wall clock with the fixture's own time and turns collection on, so timestamps
 * and session gaps follow from what a test does to that time. Lines returns what the file holds,
 * session markers included, while Events leaves the markers out for tests that count their own
 * events. Refused names and dropped parameters are checked through the captured log as well as the
 * file.
 */
#include "platform/services/LocalAnalytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "GameTest.h"

namespace {
using namespace std::chrono_literals;
using Json = nlohmann::json;

class LocalAnalyticsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The lambda reads the member at the time of the call, so a test moves the service's clock
        // by adding to now.
        analytics().SetWallClock([this] { return now; });
        analytics().SetAnalyticsCollectionEnabled(true);
    }
    static LocalAnalytics& analytics() { return LocalAnalytics::Get(); }

    static std::vector<Json> Lines(const std::string& path = LocalAnalytics::FilePath()) {
        std::vector<Json> lines;
        std::ifstream in(path);
        // Json::parse throws on a malformed line, so a broken or half-written record fails the
        // test; a file that does not exist gives an empty list.
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }
    // The events in the file, without the session markers.
    static std::vector<Json> Events() {
        std::vector<Json> events;
        for (auto& line : Lines())
            if (line["name"] != "session_start") events.push_back(line);
        return events;
    }

    // 1,800,000,000 s after the Unix epoch is 2027-01-15 08:00:00 UTC, the time the first test
    // expects in the file.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point{} + 1'800'000'000s;
};

TEST_F(LocalAnalyticsTest, AnEventIsOneLineWithTimeNameAndParameters) {
    analytics().LogEvent("ad_impression", {{"ad_platform", std::string("house")}, {"value", 0.0045}});
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["time"], "2027-01-15T08:00:00.000Z");
    EXPECT_EQ(events[0]["name"], "ad_impression");
    EXPECT_EQ(events[0]["params"]["ad_platform"], "house");
    EXPECT_DOUBLE_EQ(events[0]["params"]["value"].get<double>(), 0.0045);
    EXPECT_EQ(Json(events[0]["params"]).dump(), R"({"ad_platform":"house","value":0.0045})") << "order kept";
}

TEST_F(LocalAnalyticsTest, TextIsEscapedAndCutAtACharacterBoundary) {
    const std::string awkward = "say \"hi\"\n\t\\ back\x01";
    std::string long_text(99, 'a');
    long_text += "\xC3\xA9tude";  // the two-byte letter straddles byte 100
    analytics().LogEvent("note", {{"awkward", awkward}, {"long", long_text}, {"bad_utf8", std::string("\xFF")}});
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    // Parsing undoes the escaping, so equality shows that quotes, line breaks, the backslash and
    // the control character survive the round trip.
    EXPECT_EQ(events[0]["params"]["awkward"], awkward);
    // The two-byte letter fills bytes 100 and 101; a cut at 100 would leave half of it, so the
    // text ends after 99.
    EXPECT_EQ(events[0]["params"]["long"], std::string(99, 'a'));
    // The byte 0xFF cannot occur in UTF-8. The test asks that the line still parses and the
    // parameter is present, not what its text became.
    EXPECT_TRUE(events[0]["params"].contains("bad_utf8"));
}

TEST_F(LocalAnalyticsTest, BadNamesAndNumbersAreRefusedWithAWarning) {
    // The name of 41 characters is one longer than the 40 accepted below, which pins the limit
    // from both sides.
    for (std::string name : std::vector<std::string>{"", "1st", "with space", "dash-name", std::string(41, 'n'), "quote\"name"}) {
        SCOPED_TRACE(name);
        // Without this, a warning left by the previous name would satisfy the check for the next
        // one.
        Log::ClearCapture();
        analytics().LogEvent(name);
        EXPECT_TRUE(Log::Contains("refused: not a valid name"));
    }
    analytics().LogEvent(std::string(40, 'n'));
    analytics().LogEvent("numbers", {{"nan", std::nan("")}, {"inf", HUGE_VAL}, {"bad name", 1.0}, {"ok", 2.0}});
    auto events = Events();
    // Two events also prove that none of the six refused names reached the file.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], std::string(40, 'n'));
    // A bad parameter costs only itself: NaN, infinity and the name with a space go, which gives
    // the three warnings below, and the event is kept with the rest.
    EXPECT_EQ(Json(events[1]["params"]).dump(), R"({"ok":2.0})");
    EXPECT_EQ(Log::Count("dropped"), 3u);
}

TEST_F(LocalAnalyticsTest, NothingIsRecordedWhileCollectionIsOff) {
    analytics().SetAnalyticsCollectionEnabled(false);
    analytics().LogEvent("ignored");
    analytics().SetUserProperty("sign_up_method", "Google");
    // Not even a session marker may be written while collection is off, so the file must not exist
    // yet.
    EXPECT_FALSE(std::filesystem::exists(LocalAnalytics::FilePath()));
    analytics().SetAnalyticsCollectionEnabled(true);
    analytics().LogEvent("kept");
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0]["name"], "kept");
}

TEST_F(LocalAnalyticsTest, AUserPropertyIsRecordedAsItsOwnLine) {
    analytics().SetUserProperty(Analytics::kUserPropertySignUpMethod, "Google");
    analytics().SetUserProperty(std::string(25, 'p'), "too long a name");
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "user_property");
    EXPECT_EQ(events[0]["params"]["name"], "sign_up_method");
    EXPECT_EQ(events[0]["params"]["value"], "Google");
}

TEST_F(LocalAnalyticsTest, AGapLongerThanTheSessionTimeOutStartsANewSession) {
    analytics().SetSessionTimeoutDuration(30min);
    analytics().LogEvent("a");
    // With a 30-minute limit, the 29-minute gap before b stays in the session and the 31-minute
    // gap before c opens the second one.
    now += 29min;
    analytics().LogEvent("b");
    now += 31min;
    analytics().LogEvent("c");
    std::vector<std::string> names;
    for (auto& line : Lines()) names.push_back(line["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"session_start", "a", "b", "session_start", "c"}));
    EXPECT_EQ(Lines()[3]["params"]["session_number"], 2);

    analytics().SetSessionTimeoutDuration(0s);
    // A timeout of zero is ignored and the earlier value stays in force.
    EXPECT_EQ(analytics().sessionTimeout(), 30min);
}

TEST_F(LocalAnalyticsTest, TheFileIsRotatedAtItsCapAndNeverGrowsPastIt) {
    // The smallest cap makes the file rotate within the 600 events, each of which carries 90 bytes
    // of filler.
    analytics().SetMaxFileBytes(LocalAnalytics::kMinimumMaxFileBytes);
    const std::string filler(90, 'f');
    for (int i = 0; i < 600; ++i) {
        analytics().LogEvent("filler", {{"text", filler}, {"index", double(i)}});
        // Checked after each event, because a later rotation would hide a file that had briefly
        // grown past the cap.
        ASSERT_LE(std::filesystem::file_size(LocalAnalytics::FilePath()), LocalAnalytics::kMinimumMaxFileBytes);
    }
    ASSERT_TRUE(std::filesystem::exists(LocalAnalytics::RotatedFilePath()));
    EXPECT_LE(std::filesystem::file_size(LocalAnalytics::RotatedFilePath()), LocalAnalytics::kMinimumMaxFileBytes);
    auto events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["params"]["index"], 599) << "the newest event is in the current file";
    auto older = Lines(LocalAnalytics::RotatedFilePath());
    // The last event of the rotated file and the first of the current one have neighbouring
    // indexes, so this rotation neither lost nor repeated an event.
    EXPECT_EQ(older.back()["params"]["index"].get<int>() + 1, events.front()["params"]["index"].get<int>());
}

TEST_F(LocalAnalyticsTest, AFileThatCannotBeWrittenIsReportedOnceAndItsEventsDropped) {
    std::filesystem::create_directory(LocalAnalytics::FilePath());  // a folder where the file should be
    analytics().LogEvent("first");
    analytics().LogEvent("second");
    // Two events failed to be written but one message is expected, so a lasting fault does not
    // flood the log.
    EXPECT_EQ(Log::Count("Analytics cannot write"), 1u);
}
}  // namespace
