/*
 * Drives the delivery job as a chain of routines that hand over to one another. Once the rider is
 * on the bike, StartOrderCycle runs a start delay and then an offer that counts down. Accepting
 * leads through pickup and delivery to CompleteOrder; declining, or letting the time run out,
 * leads through DelayRoutine to a new cycle. Accepting, declining and completing stop all running
 * routines before they start the next one, so an old phase cannot act on a new one. Refusals and
 * deliveries also move the star rating, which can raise the rating panel.
 */
#include "delivery/DeliverySystem_Handler.h"

#include <cmath>

#include "ads/AdRequests.h"
#include "delivery/Delivery_Destination.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/vehicles/BikeCamera.h"
#include "platform/vehicles/BikeController.h"
#include "player/FuelManager.h"
#include "player/PlayerActivate_KVR.h"
#include "player/StaticClass.h"
#include "player/TpsController_Custom.h"
#include "services/PacedInterstitial.h"

namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetShown(const Ref<Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

bool Live(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

bool RefillPanelUp() {
    FuelManager* tank = FuelManager::instance.get();
    return tank && Live(tank->refillPanel);
}

bool NetworkReachable() { return Device::internetReachability() != NetworkReachability::NotReachable; }

// Null when there is no player, no on-foot player object or no controller on it, so callers must
// check.
TpsController_Custom* Rider() {
    PlayerActivate_KVR* player = PlayerActivate_KVR::instance.get();
    if (!player || !player->tpsPlayer) return nullptr;
    return player->tpsPlayer->GetComponent<TpsController_Custom>();
}
}  // namespace

void DeliverySystem_Handler::Awake() {
    // The first handler to wake keeps the slot while it lives; a later one does not replace it.
    if (!instance) instance = this;
    orderTypes = {OrderType::Pizza, OrderType::Burger, OrderType::Sandwich, OrderType::Drinks};
    playerRating = 2;
    UpdateStars();
    if (waitingImageFiller) waitingImageFiller->SetFillAmount(0);
}

void DeliverySystem_Handler::OnEnable() {
    // A second enable must not add the listeners again: two ToggleMobile calls on one press would
    // cancel each other out.
    if (firstEnableDone) return;
    firstEnableDone = true;
    for (const Ref<Button>& button : {acceptButton, acceptButton_1})
        if (button) button->onClick.AddListener([this] { AcceptOrder(); });
    for (const Ref<Button>& button : {declineButton, declineButton_1})
        if (button) button->onClick.AddListener([this] { DeclineOrder(); });
    if (watchAdButton) watchAdButton->onClick.AddListener([this] { WatchAd_RestoreRating(); });
    if (payCashButton) payCashButton->onClick.AddListener([this] { RestoreRatingByCash(); });
    if (mobileButton) mobileButton->onClick.AddListener([this] { ToggleMobile(); });
    DisableOrderUI();
    SetActive(ratingPanel, false);
    Notify("Waiting for Order");
    StartRoutine(CheckPlayerRideStart());
}

Routine DeliverySystem_Handler::CheckPlayerRideStart() {
    while (!isRidingBike) co_await NextFrame();
    StartOrderCycle();
}

void DeliverySystem_Handler::StartOrderCycle() {
    // The stop has to come before StartRoutine below, or it would end the new countdown as well.
    StopAllRoutines();
    orderAccepted = false;
    orderPickedUp = false;
    OrderCom = false;
    Notify("Waiting for Order");
    SetTimerUI(true);
    StartRoutine(StartDelayRoutine());
}

Routine DeliverySystem_Handler::StartDelayRoutine() {
    float t = startDelay;
    while (t > 0) {
        t -= Time::deltaTime();
        UpdateTimerUI(t, startDelay);
        co_await NextFrame();
    }
    StartRoutine(OrderDecisionRoutine());
}

Routine DeliverySystem_Handler::OrderDecisionRoutine() {
    timer = decisionTime;
    UpdateOrderImage(orderTypes[random.Next(0, static_cast<int>(orderTypes.size()))]);
    OnNewOrderFeedback.Invoke();
    EnableOrderUI();
    Notify("Accept Order");
    // Starting at zero makes the first uncovered frame ring at once. After that it rings every
    // ringInterval seconds, and each ring flips the red icon.
    float ringTimer = 0;
    while (timer > 0) {
        // Nobody can take an offer behind a panel that asks for an answer first: the offer waits,
        // as it does through a pause, instead of running out and costing rating.
        if (PhoneCovered()) {
            UpdateTimerUI(timer, decisionTime);
            co_await NextFrame();
            continue;
        }
        timer -= Time::deltaTime();
        ringTimer -= Time::deltaTime();
        if (ringTimer <= 0) {
            if (audioSource && newOrderRingClip) audioSource->PlayOneShot(newOrderRingClip);
            if (mobileRedIcon) mobileRedIcon->SetActive(!mobileRedIcon->activeSelf());
            ringTimer = ringInterval;
        }
        UpdateTimerUI(timer, decisionTime);
        co_await NextFrame();
    }
    // The flips can leave the icon on or off, so it is switched off outright.
    SetActive(mobileRedIcon, false);
    Notify("Order auto-declined");
    DisableOrderUI();
    // Running out of time counts as a refusal just as the decline button does, but without the
    // interstitial that DeclineOrder shows.
    CountRefusal();
    StartRoutine(DelayRoutine());
}

bool DeliverySystem_Handler::PhoneCovered() const { return Live(ratingPanel) || RefillPanelUp(); }

// Every second refusal costs a star: the first leaves the counter at 1, the second resets it and
// lowers the rating. Accepting an order does not reset the counter, so the two need not come in a
// row.
void DeliverySystem_Handler::CountRefusal() {
    if (++declineCounter < 2) return;
    declineCounter = 0;
    DecreaseRating();
}

void DeliverySystem_Handler::AcceptOrder() {
    if (orderAccepted) return;
    // Cleared before PickupPhase starts, which would otherwise see the old pickup and go straight
    // on to delivery.
    orderPickedUp = false;
    orderAccepted = true;
    Level_KVR* level = Level_KVR::instance.get();
    if (level) {
        level->InitializeLevel();
        level->DrawRoute_whenGetinCar();
    }
    StaticClass::missionStarted = true;
    // Ends the offer's countdown, which would otherwise run out and count a refusal against an
    // accepted order.
    StopAllRoutines();
    DisableOrderUI();
    SetTimerUI(false);
    SetActive(deliverySystemUI, true);
    StartRoutine(PickupPhase());
    if (level) level->Callto_CS_PicupFoodLevel();
    PlayerActivate_KVR* player = PlayerActivate_KVR::instance.get();
    BikeCamera* bikeCamera =
        player && player->bike_Cam ? player->bike_Cam->GetComponent<BikeCamera>() : nullptr;
    if (bikeCamera && bikeCamera->target()) bikeCamera->target()->ResetBike();
}

// Polls a flag that CalltoOrderPickup sets, then hands over to DeliveryPhase.
Routine DeliverySystem_Handler::PickupPhase() {
    Notify("Pickup Order from Restaurant");
    while (!orderPickedUp) co_await NextFrame();
    StartRoutine(DeliveryPhase());
}

// Shows its text and waits. CompleteOrder stops this routine before it sets OrderCom, so nothing
// should be placed after the loop that completion depends on.
Routine DeliverySystem_Handler::DeliveryPhase() {
    Notify("Deliver the Order");
    while (!OrderCom) co_await NextFrame();
}

void DeliverySystem_Handler::CalltoOrderPickup() {
    if (_currentDestination) _currentDestination->Pick_DeliverParcel();
    SetShown(pickupButton, false);
    TpsController_Custom* rider = Rider();
    // Tests orderPickedUp before the next line sets it, so the first call of an order skips this.
    // A later call shows the object when the rider holds no parcel; having no rider counts as
    // holding none.
    if (orderPickedUp && !(rider && rider->havingParcel)) SetActive(PickPizzafromVan, true);
    orderPickedUp = true;
}

void DeliverySystem_Handler::CompleteOrder() {
    StopAllRoutines();
    OrderCom = true;
    if (Sfx_Manager_KVR::instance) Sfx_Manager_KVR::instance->PlayerDeliver_VO();
    Notify("Order Completed Successfully");
    IncreaseRatingAfterDelivery();
    SetActive(deliverySystemUI, false);
    GameManager_KVR* manager = GameManager_KVR::instance.get();
    // Without a manager the rating is already raised and the delivery UI hidden, but no completion
    // routine starts.
    CB_CHECK_OR_RETURN(manager, "Order completed without a gameplay controller: the level cannot complete");
    StartRoutine(manager->CalltoComplete());
}

void DeliverySystem_Handler::DeclineOrder() {
    StaticClass::missionStarted = false;
    // Must precede CountRefusal, which may start the rating panel's watcher; stopping afterwards
    // would end that too.
    StopAllRoutines();
    DisableOrderUI();
    Notify("Order Declined");
    CountRefusal();
    StartRoutine(DelayRoutine());
    ShowPacedInterstitial();
}

Routine DeliverySystem_Handler::DelayRoutine() {
    float t = delayAfterDecline;
    SetTimerUI(true);
    while (t > 0) {
        t -= Time::deltaTime();
        UpdateTimerUI(t, delayAfterDecline);
        co_await NextFrame();
    }
    StartOrderCycle();
}

void DeliverySystem_Handler::IncreaseRatingAfterDelivery() {
    // Raising stops at 5 stars.
    if (playerRating > 4) return;
    ++playerRating;
    UpdateStars();
    Notify("Rating Increased");
}

void DeliverySystem_Handler::DecreaseRating() {
    // Lowering stops at 1. Going from 4 to 3 only redraws the stars, while 3 to 2 or 2 to 1 also
    // asks for the rating panel, unless the game has already failed.
    if (playerRating < 2) return;
    --playerRating;
    UpdateStars();
    Notify("Rating Decreased");
    GameManager_KVR* manager = GameManager_KVR::instance.get();
    bool failed = manager && manager->gameFailed;
    if (playerRating <= 2 && !failed) TryShowRatingPanelSafely();
}

void DeliverySystem_Handler::TryShowRatingPanelSafely() {
    // One watcher at a time: further requests are dropped while the panel is still waiting to
    // appear.
    if (ratingPanelPending) return;
    ratingPanelPending = true;
    ratingPanelRoutine = StartRoutine(RatingPanelWatcher());
}

Routine DeliverySystem_Handler::RatingPanelWatcher() {
    while (ratingPanelPending) {
        Level_KVR* level = Level_KVR::instance.get();
        // The panel must not cover a cutscene, so the watcher looks again every half second until
        // it is over.
        if (level && level->isCutscene_Continue) {
            co_await Wait(0.5f);
            continue;
        }
        ShowRatingPanel();
        ratingPanelPending = false;
    }
    ratingPanelRoutine = {};
}

void DeliverySystem_Handler::ShowRatingPanel() {
    SetActive(ratingPanel, true);
    // The phone is closed along with its flag, so the next ToggleMobile opens it instead of
    // spending a press on closing it.
    if (isMobileActive && mobileObject) {
        mobileObject->SetActive(false);
        isMobileActive = false;
    }
}

void DeliverySystem_Handler::WatchAd_RestoreRating() {
    if (Sfx_Manager_KVR::instance) Sfx_Manager_KVR::instance->PlaybtnClick();
    // Offline, the press does nothing more and the panel stays up.
    if (!NetworkReachable()) return;
    // The ad can outlive the level that asked for it.
    Ref<DeliverySystem_Handler> self = this;
    AdRequests::ShowRewarded(
        [self] {
            if (self) self->RestoreRating_Success();
        },
        [self] {
            if (self) self->RestoreRatng_Fail();
        });
}

void DeliverySystem_Handler::RestoreRating_Success() {
    // A watcher still waiting for a cutscene to end is cancelled, or the panel would come up after
    // the rating was restored.
    ratingPanelPending = false;
    if (ratingPanelRoutine) {
        StopRoutine(ratingPanelRoutine);
        ratingPanelRoutine = {};
    }
    playerRating = 5;
    UpdateStars();
    SetActive(ratingPanel, false);
}

void DeliverySystem_Handler::RestoreRatingByCash() { RestoreRating_Success(); }

// A failed ad still restores the full rating; the network only decides whether an interstitial is
// asked for first.
void DeliverySystem_Handler::RestoreRatng_Fail() {
    if (NetworkReachable()) AdRequests::ShowLoadingInterstitial();
    RestoreRating_Success();
}

void DeliverySystem_Handler::ToggleMobile() {
    isMobileActive = !isMobileActive;
    SetActive(mobileObject, isMobileActive);
}

void DeliverySystem_Handler::Notify(const std::string& msg) {
    if (notificationText) notificationText->text = msg;
    if (notificationText_2) notificationText_2->text = msg;
}

void DeliverySystem_Handler::UpdateTimerUI(float timeLeft, float maxTime) {
    // Rounding up keeps a started second on show: 2.5 s left of 10 reads "3 seconds", with the
    // filler at 0.75.
    std::string shown = std::to_string(static_cast<int>(std::ceil(timeLeft))) + " seconds";
    for (const Ref<GameObject>& holder : {countdownText, countdownText_2})
        if (holder)
            if (Text* text = holder->GetComponentInChildren<Text>(true)) text->text = shown;
    if (waitingImageFiller && maxTime > 0) waitingImageFiller->SetFillAmount(1 - timeLeft / maxTime);
}

void DeliverySystem_Handler::SetTimerUI(bool state) {
    SetActive(countdownText, state);
    SetActive(countdownText_2, state);
    if (waitingImageFiller) waitingImageFiller->gameObject().SetActive(state);
}

void DeliverySystem_Handler::EnableOrderUI() {
    for (const Ref<Button>& button : {acceptButton, acceptButton_1, declineButton, declineButton_1})
        SetShown(button, true);
}

void DeliverySystem_Handler::DisableOrderUI() {
    for (const Ref<Button>& button : {acceptButton, acceptButton_1, declineButton, declineButton_1})
        SetShown(button, false);
}

void DeliverySystem_Handler::UpdateOrderImage(OrderType kind) {
    if (!orderImage) return;
    switch (kind) {
        case OrderType::Pizza:
            orderImage->sprite = pizzaSprite;
            break;
        case OrderType::Burger:
            orderImage->sprite = burgerSprite;
            break;
        case OrderType::Sandwich:
            orderImage->sprite = sandwichSprite;
            break;
        // Drinks and any kind without its own case share this sprite.
        default:
            orderImage->sprite = drinksSprite;
            break;
    }
}

void DeliverySystem_Handler::UpdateStars() {
    // A rating of 2 fills images 0 and 1 and empties the rest; unset images are skipped but still
    // take up their place.
    for (size_t i = 0; i < starImages.size(); ++i)
        if (starImages[i])
            starImages[i]->sprite = static_cast<int>(i) < playerRating ? filledStar : emptyStar;
}
