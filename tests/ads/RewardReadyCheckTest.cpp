/*
 * Checks that the watch-ad button is disabled, with its label hidden, until a rewarded ad is
 * loaded, and that the component finds this out by polling rather than at the moment of loading.
 * The button is built by hand inside a BeginBuild and EndBuild pair, after the ad facade where a
 * test uses one.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/RewardReadyCheck.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {
class RewardReadyCheckTest : public AdsFixture {
  protected:
    Button& RewardedButton() {
        Engine::Get().BeginBuild();
        GameObject& object = Make("WatchAd");
        Button& button = object.AddComponent<Button>();
        Make("Label", &object).AddComponent<Text>().text = "WATCH AD";
        object.AddComponent<RewardReadyCheck>();
        Engine::Get().EndBuild();
        return button;
    }
};

TEST_F(RewardReadyCheckTest, TheButtonWaitsForARewardedAdTestingEveryTwoRealSeconds) {
    network().Script(kRewardedUnit, HouseAdScript::Unfilled("none"));
    Build();
    Button& button = RewardedButton();
    Time::SetTimeScale(0);  // the check counts real time: a paused game still gets its button
    EXPECT_FALSE(button.interactable);
    EXPECT_FALSE(IsActive("WatchAd/Label"));
    // Polls fall every 2 s, so the latest one was at about 12 s. The load requested next is ready
    // by 12.8 s, the button is still off then, and the poll at about 14 s turns it on before the
    // run reaches 14.8 s.
    RunFor(12.5f);  // the first rewarded load came back empty
    EXPECT_FALSE(button.interactable);
    manager().RequestAndLoadRewardedAd(0);
    RunFor(0.3f);
    ASSERT_TRUE(manager().loaded(AdFormat::Rewarded, 0));
    EXPECT_FALSE(button.interactable) << "not before the next test";
    RunFor(2);
    EXPECT_TRUE(button.interactable);
    EXPECT_TRUE(IsActive("WatchAd/Label"));
}

TEST_F(RewardReadyCheckTest, WithoutAFacadeTheButtonStaysDisabled) {
    // Build is not called here, so the component polls with no ads controller present and has to
    // cope with that.
    Button& button = RewardedButton();
    RunFor(5);
    EXPECT_FALSE(button.interactable);
}
}  // namespace
