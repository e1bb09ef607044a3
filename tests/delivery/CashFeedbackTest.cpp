/*
 * Checks how earned cash is shown in two places. CashIncrementer counts a text up to its target
 * over five seconds, with a swell at the start, a shrink at the end and one coin sound.
 * CoinAnimationHandler sends coins flying to a cash bar, and their landings pay into
 * SaveData::Instance. The bar follows that saved total, so the fixture replaces it before the
 * handler is built. The tests advance time with Step and RunFor, which lets them compare values at
 * known frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GameTest.h"
#include "platform/ui/NumberFormat.h"
#include "core/SaveData.h"
#include "delivery/CashIncrementer.h"
#include "delivery/CoinAnimationHandler.h"
#include "platform/Templates.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Drops the group separators, so "12,500" becomes 12500. std::stof throws when it can read no
// number, so the text must already show one; the "-" used further down would not do.
float ShownNumber(const std::string& text) {
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), [](char c) { return c != ','; });
    return std::stof(digits);
}

// The reward text of the completion panel, its counter disabled until the
// completion sequence sets the target and enables it.
class CashIncrementerTest : public GameTest {
  protected:
    // Both the text and the sound are created even when a flag leaves them unassigned, so a test
    // can check that they stay untouched. The counter is disabled before EndBuild, otherwise it
    // would be enabled before the test has set targetAmount.
    void Build(bool withText, bool withSound) {
        GameObject& object = Make("Reward");
        Engine::Get().BeginBuild();
        text = &object.AddComponent<Text>();
        sound = &object.AddComponent<AudioSource>();
        sound->clip = AudioClip::Get("coins", 0.5f);
        counter = &object.AddComponent<CashIncrementer>();
        if (withText) counter->cashText = text;
        if (withSound) counter->coinSound = sound;
        counter->SetEnabled(false);
        Engine::Get().EndBuild();
    }
    Text* text = nullptr;
    AudioSource* sound = nullptr;
    CashIncrementer* counter = nullptr;
};

TEST_F(CashIncrementerTest, CountsUpTo250SwellingFirstAndShrinkingLast) {
    Build(true, true);
    counter->targetAmount = 250;
    Step();
    counter->SetEnabled(true);
    // The first sample is taken after enabling but before the next Step, so index n holds the
    // state after n frames.
    std::vector<float> shown{ShownNumber(text->text)};
    std::vector<float> scale{text->transform().localScale().x};
    // 360 frames are 6 s, one second more than the count takes, so the tail also shows that the
    // final values hold.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        Step();
        shown.push_back(ShownNumber(text->text));
        scale.push_back(text->transform().localScale().x);
    }
    EXPECT_LE(shown.front(), 1);
    EXPECT_EQ(text->text, "250");
    EXPECT_LE(*std::max_element(shown.begin(), shown.end()), 250);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));

    // At 60 frames a second, 0.2 s is 12 frames of swell and 12 of shrink.
    auto swollen = [](float s) { return std::abs(s - 1.3f) < 1e-5f; };
    auto first = std::find_if(scale.begin(), scale.end(), swollen);
    // Searching backwards and taking base() gives the position just past the last swollen sample,
    // so first to last spans the whole plateau.
    auto last = std::find_if(scale.rbegin(), scale.rend(), swollen).base();
    ASSERT_NE(first, scale.end());
    EXPECT_NEAR(first - scale.begin(), 12, 1);
    EXPECT_TRUE(std::is_sorted(scale.begin(), first));
    EXPECT_GT(scale.front(), 1.0f);
    EXPECT_TRUE(std::all_of(first, last, swollen));
    // Five seconds are 300 frames; taking off 12 of swell and 12 of shrink leaves 276 at full
    // size.
    EXPECT_NEAR(last - first, 300 - 24, 2);
    EXPECT_TRUE(std::is_sorted(last, scale.end(), std::greater<float>()));
    EXPECT_FLOAT_EQ(scale.back(), 1.0f);
    EXPECT_EQ(sound->history().size(), 1u);
}

TEST_F(CashIncrementerTest, CoinSoundOnlyAtTheEndAndGroupSeparatorsInTheCount) {
    Build(true, true);
    counter->targetAmount = 12500;
    counter->SetEnabled(true);
    RunFor(4.9f);
    EXPECT_TRUE(sound->history().empty());
    EXPECT_NE(text->text.find(','), std::string::npos) << text->text;
    RunFor(0.2f);
    EXPECT_EQ(text->text, "12,500");
    EXPECT_EQ(sound->playCount("coins"), 1u);
}

TEST_F(CashIncrementerTest, CountsOnlyOnTheFirstEnable) {
    Build(true, true);
    counter->targetAmount = 100;
    counter->SetEnabled(true);
    RunFor(5.5f);
    counter->SetEnabled(false);
    counter->targetAmount = 900;
    counter->SetEnabled(true);
    RunFor(5.5f);
    EXPECT_EQ(text->text, "100");
    EXPECT_EQ(sound->history().size(), 1u);
}

TEST_F(CashIncrementerTest, MissingTextOrSoundLogsAndCountsNothing) {
    struct Case {
        bool text, sound;
    };
    for (Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        Log::ClearCapture();
        Build(c.text, c.sound);
        text->text = "-";
        counter->SetEnabled(true);
        RunFor(5.5f);
        EXPECT_EQ(LogCount("Cash Text or Coin Sound is not assigned."), 1u) << c.text << c.sound;
        EXPECT_EQ(text->text, "-");
        EXPECT_TRUE(sound->history().empty());
    }
}

// The burst point of the HUD and the cash bar it flies to, with the saved cash.
class CoinBurstTest : public GameTest {
  protected:
    // The saved 40 has to be in place before EndBuild, because the bar shows it as soon as the
    // handler is enabled. The prefab is a function that makes each coin a child of the parent it
    // is given, which is what lets CoinsInFlight count children.
    void SetUp() override {
        GameTest::SetUp();
        SaveData::Instance = std::make_unique<SaveData>();
        SaveData::Instance->coins = 40;
        GameObject& canvas = Make("Canvas");
        GameObject& bar = Make("CashBar", &canvas);
        bar.transform().SetPosition({600, 400, 0});
        barRect = &bar.AddComponent<RectTransform>();
        barText = &bar.AddComponent<Text>();
        GameObject& point = Make("CoinBurst", &canvas);
        point.transform().SetPosition({300, 200, 0});
        Engine::Get().BeginBuild();
        burst = &point.AddComponent<CoinAnimationHandler>();
        burst->coinPrefab = [](GameObject* parent) -> GameObject& {
            GameObject& coin = GameObject::Create("Coin", parent);
            coin.AddComponent<RectTransform>();
            return coin;
        };
        burst->cashBarRectTransform = barRect;
        burst->cashBarText = barText;
        Engine::Get().EndBuild();
    }
    size_t CoinsInFlight() const { return burst->gameObject().children().size(); }

    RectTransform* barRect = nullptr;
    Text* barText = nullptr;
    CoinAnimationHandler* burst = nullptr;
};

TEST_F(CoinBurstTest, ShowsTheSavedCashAtFirstEnable) { EXPECT_EQ(barText->text, "40"); }

TEST_F(CoinBurstTest, CoinsStartInAnEvenRingToTheRightAndLandInTheBar) {
    burst->coinSpreadRadius = 100;
    burst->totalCoins = 4;
    burst->Animate();
    const auto& coins = burst->gameObject().children();
    ASSERT_EQ(coins.size(), 4u);
    // Four coins stand 90 degrees apart around (300, 200): the first at 300 + 100 = 400 on x, the
    // next at 200 + 100 = 300 on y.
    const Vec3 expected[] = {{400, 200, 0}, {300, 300, 0}, {200, 200, 0}, {300, 100, 0}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(glm::distance(coins[i]->transform().position(), expected[i]), 0, 1e-3) << "coin " << i;
    RunFor(0.4f);
    EXPECT_EQ(CoinsInFlight(), 4u);
    EXPECT_FLOAT_EQ(SaveData::Instance->coins, 40);
    RunFor(0.2f);
    EXPECT_EQ(CoinsInFlight(), 0u);
    // A coin is worth as many units as its burst has coins: 4 coins bring 4 each, so the total is
    // 40 + 16 = 56.
    EXPECT_FLOAT_EQ(SaveData::Instance->coins, 40 + 4 * 4);
}

TEST_F(CoinBurstTest, TwoBurstsInFlightAddTheirOwnCoins) {
    burst->Animate();
    RunFor(0.25f);
    burst->Animate();
    EXPECT_EQ(CoinsInFlight(), 20u);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(SaveData::Instance->coins, 240);
    EXPECT_EQ(barText->text, "240");
}

TEST_F(CoinBurstTest, EachLandedCoinAddsToTheSavedTotalAsItIsThen) {
    burst->Animate();
    // A refill paid elsewhere while the coins fly: the bar follows the saved cash.
    SaveData::Instance->coins -= 30;
    RunFor(1.0f);
    // 40 - 30 + 10 * 10 = 110; a total remembered from the start of the burst would give 140.
    EXPECT_FLOAT_EQ(SaveData::Instance->coins, 110);
    EXPECT_EQ(barText->text, "110");
}

// The level's reward and a refill paid in cash change the saved cash without a
// burst: the bar shows the new total, not the one from before.
TEST_F(CoinBurstTest, TheBarFollowsCashChangedWithoutABurst) {
    for (float change : {250.0f, -2000.0f}) {
        // Read anew each time round, as the second change starts from the result of the first: 40
        // goes to 290, then 290 to -1710, so a negative total is covered too.
        const float before = SaveData::Instance->coins;
        SaveData::Instance->coins += change;
        Step();
        EXPECT_EQ(barText->text, FormatGeneral(before + change)) << change;
    }
}

TEST_F(CoinBurstTest, BarPulsesAndComesBackToItsSize) {
    burst->totalCoins = 1;
    burst->Animate();
    RunFor(0.5f + 0.15f);
    EXPECT_GT(barRect->transform().localScale().x, 1.05f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(barRect->transform().localScale().x, 1.0f);
}

TEST_F(CoinBurstTest, NoCoinsOrNoBarTextAddNothing) {
    struct Case {
        int coins;
        bool barText;
    };
    for (Case c : {Case{0, true}, Case{10, false}}) {
        SaveData::Instance->coins = 40;
        burst->totalCoins = c.coins;
        burst->cashBarText = c.barText ? barText : nullptr;
        burst->Animate();
        // Without a bar text the ten coins still fly and vanish, but the saved 40 stays as it is.
        EXPECT_EQ(CoinsInFlight(), static_cast<size_t>(c.coins));
        RunFor(1.0f);
        EXPECT_EQ(CoinsInFlight(), 0u);
        EXPECT_FLOAT_EQ(SaveData::Instance->coins, 40) << c.coins << c.barText;
    }
}

}  // namespace
