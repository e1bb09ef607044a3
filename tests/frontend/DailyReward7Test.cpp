/*
 * Plays through the seven daily rewards against a wall clock that the tests set by hand. The
 * fixture fixes the time, opens the menu and shows the panel; a claim then pays coins, stores the
 * day and starts a 10 s wait, which the cases pass by running frames or moving the clock. The last
 * cases feed damaged stored values and short reward lists to the same panel.
 */
#include <gtest/gtest.h>

#include "MenuTest.h"
#include "core/StoredKeys.h"
#include "frontend/DailyReward7.h"
#include "platform/WallClock.h"
#include "platform/ui/Button.h"

namespace {
const std::string kPanel = "DailyRewardPanel/Box/";

class DailyRewardTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Fixed before the menu opens, so every wait is measured from a known time.
        WallClock::Set(*WallClock::ParseLocal("2030-05-01T09:00:00"));
    }
    // FirstTime is set before the menu opens, and the closing Step gives the panel the frame in
    // which it works out its status.
    void OpenDaily() {
        SaveData::Instance->FirstTime = 1;
        OpenMenu();
        menu().dailyRewardPanel->SetActive(true);
        Step();
    }
    DailyReward7& daily() { return *DailyReward7::instance; }
    Button& claim() { return *GameObject::FindByPath(Ui(kPanel + "Claim"))->GetComponent<Button>(); }
    std::string status() { return TextAt(Ui(kPanel + "Status")); }
    bool Claimed(int day) { return GameObject::FindByPath(Ui(kPanel + "Day_" + std::to_string(day) + "/Claimed"))->activeSelf(); }
};

TEST_F(DailyRewardTest, FirstStartMakesTheFirstRewardClaimableAtOnce) {
    OpenDaily();
    EXPECT_EQ(StoredKeys::FirstDay.Get(), 1);
    EXPECT_EQ(StoredKeys::LastRewarded.Get(), "0");
    EXPECT_TRUE(daily().canGetReward);
    EXPECT_EQ(status(), "Claim Today's Reward!");
    EXPECT_TRUE(claim().interactable);
    EXPECT_TRUE(IsActive(Ui(kPanel + "HandPointer")));
}

// The pay is 500 times the number of the day, so seven claims add up to 14000 coins. The entry
// changed to 9999 reaches the message alone, which shows that text and payment come from different
// places.
TEST_F(DailyRewardTest, EachClaimPaysTheFixedTableThenWaitsWithACountdown) {
    OpenDaily();
    daily().allReward[0].rewardval = 9999;  // the message shows it; the cash follows the table
    SaveData::Instance->coins = 0;
    float expected = 0;
    for (int day = 0; day < DailyReward7::kRewards; ++day) {
        ASSERT_TRUE(daily().canGetReward) << day;
        ASSERT_TRUE(Press(Ui(kPanel + "Claim"))) << day;
        expected += 500.0f * (day + 1);
        EXPECT_FLOAT_EQ(coins(), expected) << day;
        EXPECT_EQ(StoredKeys::Day.Get(), day + 1);
        EXPECT_TRUE(Claimed(day + 1));
        if (day == 0) {
            EXPECT_EQ(TextAt(Ui("RewardPanel/Box/Message")), "You got reward of 9999 coins");
        }
        Step();
        if (day < 5) {
            // The quotation marks are part of the label's text.
            EXPECT_EQ(status(), "\"00h 00m 10s\"") << "the full wait, right after the claim";
            EXPECT_FALSE(claim().interactable);
            RunFor(4);
            EXPECT_EQ(status(), "\"00h 00m 06s\"");
        }
        // 11 s is longer than the 10 s wait by itself, so the next round can claim whether or not
        // the 4 s above were run.
        WallClock::Advance(11);
        Step();
        if (day < 5) {
            EXPECT_EQ(TextAt(Ui(kPanel + "Claim/Label")), "Claim") << "not the countdown's last reading, once claimable";
        }
    }
    EXPECT_EQ(status(), "YOU CLAIMED ALL REWARDS");
    // The button stays usable after the last reward, so it is the claim itself that has to refuse
    // an eighth payment.
    ASSERT_TRUE(claim().interactable);
    claim().Press();
    EXPECT_EQ(StoredKeys::Day.Get(), 7) << "a claim after the seventh does nothing";
    EXPECT_FLOAT_EQ(coins(), expected);
    WallClock::Advance(3600);
    RunFor(1);
    EXPECT_EQ(status(), "YOU CLAIMED ALL REWARDS");
}

// The last claim now lies three days ahead of the clock. Counting down to it would lock the reward
// for those three days, so a claim in the future is treated as one whose wait is over.
TEST_F(DailyRewardTest, AClockSetBackBeforeTheLastClaimMakesTheNextRewardClaimable) {
    OpenDaily();
    ASSERT_TRUE(Press(Ui(kPanel + "Claim")));
    Step();
    EXPECT_FALSE(daily().canGetReward);
    WallClock::Advance(-3 * 24 * 3600);
    Step();
    EXPECT_TRUE(daily().canGetReward);
    EXPECT_EQ(status(), "Claim Today's Reward!");
}

// 59.6 s is rounded to 60 first and then split into 1 minute and 0 seconds; rounding after the
// split would print 60 seconds. 18543 s is 5 hours, 9 minutes and 3 seconds, and a negative wait
// counts as zero.
TEST_F(DailyRewardTest, CountdownRoundsTheWholeWaitBeforeSplittingIt) {
    struct Case {
        float seconds;
        const char* text;
    } const cases[] = {
        {0, "00h 00m 00s"},          {9.4f, "00h 00m 09s"},      {59.6f, "00h 01m 00s"},
        {3599.5f, "01h 00m 00s"},    {18543, "05h 09m 03s"},     {-3, "00h 00m 00s"},
    };
    for (const auto& c : cases) EXPECT_EQ(DailyReward7::Countdown(c.seconds), c.text) << c.seconds;
}

// Text that is not made up of digits throughout is refused as a whole, so 12abc gives 0 and not
// 12. The last entry has digits only but does not fit into 64 bits.
TEST_F(DailyRewardTest, StoredLastClaimIsReadAsDigitsOnly) {
    struct Case {
        const char* stored;
        int64_t ticks;
        bool warned;
    } const cases[] = {
        {"0", 0, false},
        {"640421424000000000", 640421424000000000, false},
        {"", 0, true},
        {"yesterday", 0, true},
        {"12abc", 0, true},
        {"-5", 0, true},
        {"99999999999999999999999", 0, true},
    };
    for (const auto& c : cases) {
        // Without this a warning from an earlier entry would still be found for a later one.
        Log::ClearCapture();
        EXPECT_EQ(DailyReward7::ParseLastRewarded(c.stored), c.ticks) << c.stored;
        EXPECT_EQ(Logged("is not a time"), c.warned) << c.stored;
    }
}

// A negative day still allows a claim, and a day past seven counts as finished. Missing entries do
// not stop the payment, as it does not depend on the list.
TEST_F(DailyRewardTest, StoredDayOutsideTheSevenAndMissingEntriesAreGuarded) {
    struct Case {
        int storedDay;
        size_t entries;
        bool claimChanges;
    } const cases[] = {
        {-3, 7, true}, {9, 7, false}, {4, 3, true}, {0, 0, true},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        // Stored before the menu opens, and the list is cut before the panel is shown, so the
        // panel starts with the damaged values.
        StoredKeys::Day.Set(c.storedDay);
        SaveData::Instance->FirstTime = 1;
        OpenMenu();
        DailyReward7& panel = *GameObject::FindByPath(Ui("DailyRewardPanel"))->GetComponent<DailyReward7>();
        panel.allReward.resize(c.entries);
        menu().dailyRewardPanel->SetActive(true);
        RunFor(0.5f);
        const float before = coins();
        panel.GetReward();
        Step();
        EXPECT_EQ(coins() != before, c.claimChanges) << c.storedDay << "/" << c.entries;
    }
}
}  // namespace
