/*
 * Runs the phone's order cycle in simulated time and checks what the player sees and hears of it.
 * Setting the riding flag starts a 20 s wait, then a 20 s offer, and a refusal adds 10 s before
 * the next wait. The fixture builds one phone around the handler, its helpers move the time on to
 * an offer or refuse it, and the cases read the texts, buttons, stars and sounds. Rating and
 * refusal count carry over between offers, so tables of cases rebuild the scene for each entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameTest.h"
#include "delivery/DeliverySystem_Handler.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "platform/Device.h"
#include "platform/audio/AudioSource.h"
#include "player/FuelManager.h"
#include "player/StaticClass.h"
#include "ads/AdsController.h"
#include "services/FirebaseBoolManager_Kelvo.h"

namespace {

// The phone of the in-level screen as a scene sets it up: two accept and two
// decline buttons, two status lines, the countdown ring and two countdown
// texts, the phone panel with its button and red dot, the stars, the rating
// panel and the ring sound. The order cycle runs on its own object.
class OrderCycleTest : public GameTest {
  protected:
    // The network is made reachable here because the restore cases switch it off, and Restart has
    // to hand the next case a connected device. The handler's references are filled in between
    // BeginBuild and EndBuild, so the phone is complete when the build ends.
    void SetUp() override {
        GameTest::SetUp();
        Device::SetNetworkReachable(true);
        Engine::Get().BeginBuild();
        GameObject& hud = Make("Hud");
        GameObject& system = Make("DeliverySystem");
        handler = &system.AddComponent<DeliverySystem_Handler>();
        ring = &system.AddComponent<AudioSource>();
        handler->audioSource = ring;
        handler->newOrderRingClip = AudioClip::Get("ring", 0.5f);
        handler->acceptButton = &Make("Accept", &hud).AddComponent<Button>();
        handler->acceptButton_1 = &Make("Accept_1", &hud).AddComponent<Button>();
        handler->declineButton = &Make("Decline", &hud).AddComponent<Button>();
        handler->declineButton_1 = &Make("Decline_1", &hud).AddComponent<Button>();
        handler->notificationText = &Make("Status", &hud).AddComponent<Text>();
        handler->notificationText_2 = &Make("Status_2", &hud).AddComponent<Text>();
        handler->waitingImageFiller = &Make("Ring", &hud).AddComponent<Image>();
        handler->countdownText = &Make("Countdown", &hud);
        // The text sits on a child of the holder, where countdown() looks for it; the handler
        // itself is given the holder, which it can show or hide as a whole.
        Make("Label", handler->countdownText.get()).AddComponent<Text>();
        handler->countdownText_2 = &Make("Countdown_2", &hud);
        Make("Label", handler->countdownText_2.get()).AddComponent<Text>();
        handler->mobileButton = &Make("Phone", &hud).AddComponent<Button>();
        handler->mobileObject = &Make("PhonePanel", &hud);
        handler->mobileRedIcon = &Make("RedDot", &hud);
        // Starts dark, so the flip made by the first ring can be seen as the dot coming on.
        handler->mobileRedIcon->SetActive(false);
        handler->orderImage = &Make("Food", &hud).AddComponent<Image>();
        handler->pizzaSprite = Sprite::Get("pizza");
        handler->burgerSprite = Sprite::Get("burger");
        handler->sandwichSprite = Sprite::Get("sandwich");
        handler->drinksSprite = Sprite::Get("drinks");
        handler->filledStar = Sprite::Get("star_full");
        handler->emptyStar = Sprite::Get("star_empty");
        // Five images, one for each point of the highest rating, which lets the cases compare
        // FilledStars() directly with playerRating.
        for (int i = 0; i < 5; ++i)
            handler->starImages.push_back(&Make("Star_" + std::to_string(i), &hud).AddComponent<Image>());
        handler->ratingPanel = &Make("RatingPanel", &hud);
        handler->watchAdButton = &Make("WatchAd", handler->ratingPanel.get()).AddComponent<Button>();
        handler->payCashButton = &Make("PayCash", handler->ratingPanel.get()).AddComponent<Button>();
        handler->deliverySystemUI = &Make("OrderPanel", &hud);
        handler->OnNewOrderFeedback.AddListener([this] { ++offers; });
        Engine::Get().EndBuild();
    }

    // A fresh scene for the next case of a table.
    void Restart() {
        // The handler and ring pointers are replaced by SetUp, but level, manager and offers keep
        // their old values. A case that uses the controllers must call AddMissionControllers again
        // after this, or it would read objects of the scene just torn down.
        TearDown();
        SetUp();
    }

    // The level script and the gameplay controller, for the cases that read them.
    void AddMissionControllers() {
        // The completion panel is switched off before the build ends, so finding it active later
        // means the completion sequence opened it. The closing Step gives both controllers a frame
        // before the case goes on.
        Engine::Get().BeginBuild();
        level = &Make("Level").AddComponent<Level_KVR>();
        manager = &Make("GameManager").AddComponent<GameManager_KVR>();
        manager->completePanel = &Make("CompletePanel");
        manager->completePanel->SetActive(false);
        Engine::Get().EndBuild();
        Step();
    }

    std::string status() const { return handler->notificationText->text; }
    std::string countdown(const Ref<GameObject>& holder) const {
        return holder->GetComponentInChildren<Text>(true)->text;
    }
    // Takes the accept button of one pair and the decline button of the other, so a true result
    // needs both pairs to be on screen.
    bool OfferShown() const {
        return handler->acceptButton->gameObject().activeSelf() &&
               handler->declineButton_1->gameObject().activeSelf();
    }
    int FilledStars() const {
        int filled = 0;
        // The comparison adds 0 or 1 for each star. It compares sprite pointers, so a star counts
        // when it holds the very sprite given as filledStar.
        for (const auto& star : handler->starImages) filled += star->sprite == handler->filledStar;
        return filled;
    }
    // From a fresh scene: first ride, then the 20 s wait up to the offer.
    void RideUntilTheOffer() {
        // The extra 0.05 s is three frames of 1/60 s, enough to step past the end of the wait
        // while staying at the very start of the offer. A failed ASSERT in these helpers ends the
        // helper alone; the test that called it runs on.
        handler->isRidingBike = true;
        RunFor(20.05f);
        ASSERT_TRUE(OfferShown());
    }
    // With byButton false the offer is left to run out, which needs a phone no panel is covering,
    // since a covered offer stands still. Two messages are accepted there because the second
    // refusal of a pair may replace the usual text with the loss of a star.
    void Refuse(bool byButton) {
        if (byButton) {
            ASSERT_TRUE(handler->declineButton->Press());
        } else {
            RunFor(20.05f);
            ASSERT_FALSE(OfferShown());
            ASSERT_TRUE(status() == "Order auto-declined" || status() == "Rating Decreased") << status();
        }
    }
    // Refused, waited out the 10 s, and the next 20 s wait: the next offer.
    void WaitForNextOffer() {
        // 10 s after the refusal plus 20 s of waiting, with 0.1 s to spare. After a button refusal
        // the count starts at the press, so the spare time does not add up over a long row of
        // offers.
        RunFor(30.1f);
        ASSERT_TRUE(OfferShown());
    }

    DeliverySystem_Handler* handler = nullptr;
    AudioSource* ring = nullptr;
    Level_KVR* level = nullptr;
    GameManager_KVR* manager = nullptr;
    int offers = 0;
};

// The 60 s without riding are three times the full wait, so a countdown that ran before the first
// ride would have produced an offer. The two filled stars are the rating a fresh scene starts
// with, and the star cases below count from it.
TEST_F(OrderCycleTest, NothingHappensUntilThePlayerFirstRides) {
    EXPECT_EQ(DeliverySystem_Handler::instance.get(), handler);
    EXPECT_EQ(status(), "Waiting for Order");
    EXPECT_FALSE(OfferShown());
    EXPECT_FALSE(handler->ratingPanel->activeSelf());
    EXPECT_FLOAT_EQ(handler->waitingImageFiller->fillAmount(), 0);
    EXPECT_EQ(FilledStars(), 2);
    RunFor(60);
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(offers, 0);

    handler->isRidingBike = true;
    Step();
    EXPECT_EQ(countdown(handler->countdownText), "20 seconds");
    EXPECT_TRUE(handler->countdownText->activeSelf());
    // Together with the Step above this stops just short of 20 s, and the next 0.2 s cross it, so
    // the wait is held to its length from both sides.
    RunFor(19.9f);
    EXPECT_FALSE(OfferShown());
    RunFor(0.2f);
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(status(), "Accept Order");
    EXPECT_EQ(handler->notificationText_2->text, "Accept Order");
    EXPECT_EQ(offers, 1);
}

// Samples both countdown texts and the ring once per frame, because the values at the edges last
// for a single frame and a longer RunFor would step over them.
TEST_F(OrderCycleTest, CountdownShowsTwentyInItsFirstFrameAndZeroInItsLast) {
    handler->isRidingBike = true;
    std::vector<std::string> shown, shown2;
    std::vector<float> fill;
    // The cap of 2000 frames is about 33 s, well over the 20 s wait, so a cycle that never makes
    // an offer ends in a failure and not in an endless loop.
    while (!OfferShown() && shown.size() < 2000) {
        Step();
        shown.push_back(countdown(handler->countdownText));
        shown2.push_back(countdown(handler->countdownText_2));
        fill.push_back(handler->waitingImageFiller->fillAmount());
    }
    // Guards the size() - 2 index below and makes sure the first and the last frame of the wait
    // are different samples.
    ASSERT_GE(shown.size(), 3u);
    // The last step shows the offer's first frame; the wait's last frame is the one before.
    EXPECT_EQ(shown.front(), "20 seconds");
    EXPECT_EQ(shown[shown.size() - 2], "0 seconds");
    EXPECT_EQ(shown, shown2);
    // One frame of 1/60 s out of 20 s is about 0.00083. The tolerance of 0.0001 tells this apart
    // from both an empty ring and a ring two frames along, at about 0.00167.
    EXPECT_NEAR(fill.front(), 1.0f / 60 / 20, 1e-4);
    EXPECT_NEAR(fill[fill.size() - 2], 1.0f, 1e-3);
    // The final sample is left out because it belongs to the offer, whose countdown starts over.
    EXPECT_TRUE(std::is_sorted(fill.begin(), fill.end() - 1));
    // The offer counts its own 20 s from the top.
    EXPECT_EQ(shown.back(), "20 seconds");
}

// The helper stops about 0.05 s into the offer, so 2.9 s more is still before the second ring at 3
// s, 0.2 s more is past it, and 17 s more is past the end at 20 s. The dot is lit after the first
// ring and dark after the second. Were it to flip at each ring, the seventh would leave it lit, so
// the last check shows that the time-out puts it out.
TEST_F(OrderCycleTest, OfferRingsAtOnceThenEveryThreeSecondsAndBlinksTheRedDot) {
    RideUntilTheOffer();
    EXPECT_EQ(ring->playCount("ring"), 1u);
    EXPECT_TRUE(handler->mobileRedIcon->activeSelf());
    RunFor(2.9f);
    EXPECT_EQ(ring->playCount("ring"), 1u);
    RunFor(0.2f);
    EXPECT_EQ(ring->playCount("ring"), 2u);
    EXPECT_FALSE(handler->mobileRedIcon->activeSelf());
    RunFor(17.0f);
    // Rings at 0, 3, 6, ... 18 s of the 20 s offer.
    EXPECT_EQ(ring->playCount("ring"), 7u);
    EXPECT_EQ(status(), "Order auto-declined");
    EXPECT_FALSE(handler->mobileRedIcon->activeSelf());
}

// Expects all four kinds to turn up within 24 offers. If the draw is even, a given kind is missed
// with a chance of 0.75 to the power 24, about one in a thousand.
TEST_F(OrderCycleTest, FoodPictureFollowsTheDrawnKind) {
    const Sprite* pictures[] = {handler->pizzaSprite, handler->burgerSprite, handler->sandwichSprite,
                                handler->drinksSprite};
    std::vector<int> seen(4, 0);
    RideUntilTheOffer();
    for (int offer = 0; offer < 24; ++offer) {
        const Sprite* shown = handler->orderImage->sprite;
        // A sprite that is none of the four makes find return the end of the array, so kind
        // becomes 4 and the next line stops the test before seen is indexed out of range.
        int kind = static_cast<int>(std::find(std::begin(pictures), std::end(pictures), shown) - pictures);
        ASSERT_LT(kind, 4) << "offer " << offer;
        ++seen[kind];
        // The second refusal opens the rating panel, which stays open for the rest of the loop.
        // Offers still arrive because the wait runs on beneath it; they could not time out there,
        // so each is declined by its button.
        handler->declineButton->Press();
        WaitForNextOffer();
    }
    for (int kind = 0; kind < 4; ++kind) EXPECT_GT(seen[kind], 0) << "kind " << kind;
}

TEST_F(OrderCycleTest, TimeOutRefusesWithoutAnAdAndWaitsTenSeconds) {
    // Set beforehand so that the check further down can tell a flag left alone from one that was
    // never raised. A time-out keeps it, while the decline button clears it in the next test.
    StaticClass::missionStarted = true;
    RideUntilTheOffer();
    Refuse(false);
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(handler->countdownText->activeSelf());
    EXPECT_FALSE(Logged("interstitial"));
    EXPECT_TRUE(StaticClass::missionStarted);
    RunFor(9.9f);
    EXPECT_EQ(status(), "Order auto-declined");
    RunFor(0.2f);
    EXPECT_EQ(status(), "Waiting for Order");
    RunFor(20.0f);
    EXPECT_TRUE(OfferShown());
}

// The request is recognised by its traces, the cooldown in the log and CanShowAd() turning false,
// since the facade used here shows nothing.
TEST_F(OrderCycleTest, DeclineByButtonAsksForThePacedInterstitialAndClearsTheMission) {
    auto& pacing = Make("Flags").AddComponent<FirebaseBoolManager_Kelvo>();
    Make("Ads").AddComponent<AdsController>()._adsRemoved = true;  // a facade that shows nothing
    StaticClass::missionStarted = true;
    RideUntilTheOffer();
    // The button leaves the dot as it was, unlike the time-out, which puts it out; hence the
    // comparison with the earlier state and not with a fixed value.
    bool dotBefore = handler->mobileRedIcon->activeSelf();
    handler->declineButton_1->Press();
    EXPECT_EQ(status(), "Order Declined");
    EXPECT_FALSE(OfferShown());
    EXPECT_FALSE(StaticClass::missionStarted);
    EXPECT_EQ(LogCount("Cooldown Started"), 1u) << "one paced interstitial";
    EXPECT_FALSE(pacing.CanShowAd());
    EXPECT_EQ(handler->mobileRedIcon->activeSelf(), dotBefore);
    // The refusal wait writes its countdown from a frame, so one Step is needed before the text
    // can read 10 seconds.
    Step();
    EXPECT_EQ(countdown(handler->countdownText), "10 seconds");
    RunFor(30.1f);
    EXPECT_TRUE(OfferShown());
}

TEST_F(OrderCycleTest, EverySecondRefusalCostsOneStarDownToOne) {
    struct Case {
        const char* name;
        bool restoreFirst;           // start from five stars
        std::vector<bool> byButton;  // the refusals in order
        int rating;
        bool lastSaidDecreased;
    };
    // Refusals are counted in pairs, whichever way each one was made. Three from five goes 5, 4,
    // 4: the second costs a star and the third opens a new pair, so the last message is not the
    // loss. In the row of four the first pair takes 2 down to 1 and opens the rating panel; the
    // later ones must be by button, because an offer under that panel does not time out.
    const Case cases[] = {
        {"two by button", false, {true, true}, 1, true},
        {"time-out then button", false, {false, true}, 1, true},
        {"button then time-out", false, {true, false}, 1, true},
        {"four: the second pair finds one star", false, {true, true, true, true}, 1, false},
        {"three from five", true, {true, false, true}, 4, false},
        {"one alone", true, {true}, 5, false},
    };
    for (const Case& c : cases) {
        // The first case uses the scene SetUp has just built; comparing the address with the start
        // of the array picks it out.
        if (&c != cases) Restart();
        if (c.restoreFirst) handler->RestoreRatingByCash();
        RideUntilTheOffer();
        for (size_t i = 0; i < c.byButton.size(); ++i) {
            if (i > 0) WaitForNextOffer();
            Refuse(c.byButton[i]);
        }
        EXPECT_EQ(handler->playerRating, c.rating) << c.name;
        EXPECT_EQ(FilledStars(), c.rating) << c.name;
        EXPECT_EQ(status() == "Rating Decreased", c.lastSaidDecreased) << c.name << ": " << status();
    }
}

// The phone is opened first, so that its closing can be seen. The fixture starts at two stars, and
// the second refusal brings the rating to one and opens the panel.
TEST_F(OrderCycleTest, LowRatingOpensThePanelOnceAndClosesThePhone) {
    handler->mobileButton->Press();
    EXPECT_TRUE(handler->isMobileActive);
    EXPECT_TRUE(handler->mobileObject->activeSelf());
    RideUntilTheOffer();
    Refuse(true);
    WaitForNextOffer();
    Refuse(true);
    EXPECT_TRUE(handler->ratingPanel->activeSelf());
    EXPECT_FALSE(handler->isMobileActive);
    EXPECT_FALSE(handler->mobileObject->activeSelf());
    // Rating 1 on a second refusal: no loss, no message, no second panel.
    handler->ratingPanel->SetActive(false);
    WaitForNextOffer();
    // The third refusal begins a new pair and the fourth completes it, so the fourth is the one
    // that would cost a star and reopen the panel if the rating were not already at one.
    Refuse(true);
    WaitForNextOffer();
    Refuse(true);
    EXPECT_EQ(handler->playerRating, 1);
    EXPECT_EQ(status(), "Order Declined");
    EXPECT_FALSE(handler->ratingPanel->activeSelf());
}

// The first half goes from 3 to 2 stars, so the panel is not reserved for the lowest rating. It is
// held back while the cut-scene flag is up and appears within 0.5 s of its release. The second
// half loses a star as well, but with gameFailed set the panel stays closed for 2 s, four times
// that delay.
TEST_F(OrderCycleTest, RatingPanelWaitsOutACutSceneAndNeverFollowsAFailure) {
    AddMissionControllers();
    handler->RestoreRatingByCash();
    handler->playerRating = 3;
    level->isCutscene_Continue = true;
    RideUntilTheOffer();
    Refuse(true);
    WaitForNextOffer();
    Refuse(true);
    EXPECT_EQ(handler->playerRating, 2);
    RunFor(5.0f);
    EXPECT_FALSE(handler->ratingPanel->activeSelf());
    level->isCutscene_Continue = false;
    RunFor(0.5f);
    EXPECT_TRUE(handler->ratingPanel->activeSelf());

    Restart();
    // Needed again because level and manager still point into the scene that Restart removed.
    AddMissionControllers();
    manager->gameFailed = true;
    RideUntilTheOffer();
    Refuse(true);
    WaitForNextOffer();
    Refuse(true);
    EXPECT_EQ(handler->playerRating, 1);
    RunFor(2.0f);
    EXPECT_FALSE(handler->ratingPanel->activeSelf());
}

// Each case refuses twice to reach one star with the panel open. Paying works without a network.
// The ad button without a network leaves both the rating and the panel as they are, but with a
// network it restores the five stars even though the scene has no ad facade, and the log notes the
// skipped ad.
TEST_F(OrderCycleTest, RestoreChoicesGiveFiveStarsUnlessTheAdCannotBeAsked) {
    struct Case {
        const char* name;
        bool network;
        bool byCash;
        bool restored;
    };
    const Case cases[] = {{"pay button", false, true, true},
                          {"ad, no network", false, false, false},
                          {"ad that cannot be shown", true, false, true}};
    for (const Case& c : cases) {
        if (&c != cases) Restart();
        // Has to follow Restart, whose SetUp makes the network reachable again.
        Device::SetNetworkReachable(c.network);
        RideUntilTheOffer();
        Refuse(true);
        WaitForNextOffer();
        Refuse(true);
        ASSERT_TRUE(handler->ratingPanel->activeSelf()) << c.name;
        (c.byCash ? handler->payCashButton : handler->watchAdButton)->Press();
        EXPECT_EQ(handler->playerRating, c.restored ? 5 : 1) << c.name;
        EXPECT_EQ(FilledStars(), c.restored ? 5 : 1) << c.name;
        EXPECT_EQ(handler->ratingPanel->activeSelf(), !c.restored) << c.name;
        EXPECT_EQ(Logged("Interstitial skipped: no ad facade"), c.network && !c.byCash) << c.name;
    }
}

// The rating panel and the empty tank's refill panel each take the whole
// screen, the phone's buttons with it: an offer must not run out behind them.
TEST_F(OrderCycleTest, AnOfferWaitsWhileAPanelCoversThePhone) {
    // Both passes run the same timeline. The cover goes up at 19 s, the wait still ends at 20 s,
    // and the new offer stays at 20 seconds. Uncovered for 5.5 s it has about 14.5 s left, shown
    // as 15, and 60 s under the cover change nothing. Another 14.3 s bring it to 19.8 s of its own
    // time, still open, and the last 0.4 s take it past 20 s.
    for (bool refillPanel : {false, true}) {
        if (refillPanel) Restart();
        const char* name = refillPanel ? "refill panel" : "rating panel";
        GameObject* cover = handler->ratingPanel.get();
        if (refillPanel) {
            Engine::Get().BeginBuild();
            FuelManager& tank = Make("Fuel").AddComponent<FuelManager>();
            tank.refillPanel = &Make("RefillPanel");
            Engine::Get().EndBuild();
            Step();
            cover = tank.refillPanel.get();
        }
        handler->isRidingBike = true;
        RunFor(19.0f);
        cover->SetActive(true);
        RunFor(6.0f);
        EXPECT_TRUE(OfferShown()) << name << ": the offer comes, and waits";
        EXPECT_EQ(countdown(handler->countdownText), "20 seconds") << name;
        cover->SetActive(false);
        RunFor(5.5f);
        cover->SetActive(true);
        const size_t rings = ring->history().size();
        RunFor(60.0f);
        EXPECT_TRUE(OfferShown()) << name;
        EXPECT_EQ(status(), "Accept Order") << name;
        EXPECT_EQ(countdown(handler->countdownText), "15 seconds") << name;
        EXPECT_EQ(ring->history().size(), rings) << name << ": no ringing under the panel";
        cover->SetActive(false);
        RunFor(14.3f);
        EXPECT_TRUE(OfferShown()) << name << ": the offer goes on from where it stood";
        RunFor(0.4f);
        EXPECT_EQ(status(), "Order auto-declined") << name;
    }
}

// The riding flag starts the cycle but does not have to stay up. It drops halfway through the
// wait, yet the offer comes after 20.1 s, runs out after another 20.1 s, and the next one follows
// 30.1 s later.
TEST_F(OrderCycleTest, GettingOffDuringWaitingOrOfferKeepsTheCycleGoing) {
    handler->isRidingBike = true;
    RunFor(10.0f);
    handler->isRidingBike = false;
    RunFor(10.1f);
    EXPECT_TRUE(OfferShown());
    RunFor(5.0f);
    EXPECT_TRUE(OfferShown());
    RunFor(15.1f);
    EXPECT_EQ(status(), "Order auto-declined");
    RunFor(30.1f);
    EXPECT_TRUE(OfferShown());
}

TEST_F(OrderCycleTest, AcceptStartsTheMissionAndIsIgnoredTheSecondTime) {
    AddMissionControllers();
    RideUntilTheOffer();
    // Hidden first, so that finding the panel active afterwards proves the accept opened it. The
    // same trick below shows the opposite for the second call, which must leave it hidden.
    handler->deliverySystemUI->SetActive(false);
    handler->acceptButton_1->Press();
    EXPECT_TRUE(handler->orderAccepted);
    EXPECT_TRUE(StaticClass::missionStarted);
    EXPECT_FALSE(OfferShown());
    // A refusal keeps the countdown on screen for its 10 s wait; an accepted order has nothing to
    // count, so the text and the ring both go.
    EXPECT_FALSE(handler->countdownText->activeSelf());
    EXPECT_FALSE(handler->waitingImageFiller->gameObject().activeSelf());
    EXPECT_TRUE(handler->deliverySystemUI->activeSelf());
    EXPECT_EQ(status(), "Pickup Order from Restaurant");
    size_t rings = ring->history().size();

    handler->deliverySystemUI->SetActive(false);
    handler->AcceptOrder();
    EXPECT_FALSE(handler->deliverySystemUI->activeSelf());
    // No time limit on the pick-up, and the offer no longer rings.
    RunFor(120.0f);
    EXPECT_EQ(status(), "Pickup Order from Restaurant");
    EXPECT_EQ(ring->history().size(), rings);
    handler->orderPickedUp = true;
    Step();
    EXPECT_EQ(status(), "Deliver the Order");
}

// From the starting two stars a delivery gives three; from five it stays at five and the message
// changes, since there was nothing to raise.
TEST_F(OrderCycleTest, CompletionRaisesTheRatingUpToFiveAndStartsTheLevelCompletion) {
    struct Case {
        bool fiveStars;
        int rating;
        const char* said;
    };
    const Case cases[] = {{false, 3, "Rating Increased"}, {true, 5, "Order Completed Successfully"}};
    for (const Case& c : cases) {
        if (&c != cases) Restart();
        AddMissionControllers();
        if (c.fiveStars) handler->RestoreRatingByCash();
        RideUntilTheOffer();
        handler->acceptButton->Press();
        handler->orderPickedUp = true;
        // Gives the running cycle a frame to notice the pick-up before the order is completed.
        Step();
        handler->CompleteOrder();
        EXPECT_TRUE(handler->OrderCom);
        EXPECT_EQ(handler->playerRating, c.rating);
        EXPECT_EQ(FilledStars(), c.rating);
        EXPECT_EQ(status(), c.said);
        EXPECT_FALSE(handler->deliverySystemUI->activeSelf());
        // The completion sequence runs on the handler: 3 s, then the panel 2 s later.
        RunFor(5.5f);
        EXPECT_TRUE(manager->completePanel->activeSelf());
        // The cycle does not start again by itself.
        RunFor(60.0f);
        EXPECT_FALSE(OfferShown());
    }
}

}  // namespace
