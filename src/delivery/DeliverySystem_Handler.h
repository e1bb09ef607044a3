// The order cycle: once the player first rides, the phone waits, offers an
// order, and runs pick-up and delivery; refusals cost rating, deliveries add it.
#pragma once

#include <string>
#include <vector>

#include "delivery/OrderType.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

class Delivery_Destination;

// Other code reaches the handler through instance. Delivery_Destination writes orderPickedUp and
// OrderCom directly and then calls CompleteOrder, so a change to the meaning of these members must
// be matched in that class.
class DeliverySystem_Handler : public Component {
  public:
    // Delivery_Destination tests this for null before each use, so a parcel can still change hands
    // in a scene that has no handler.
    static inline Ref<DeliverySystem_Handler> instance;

    bool isRidingBike = false;
    // Raised by Delivery_Destination at a pick-up stop and lowered at a delivery stop just before
    // CompleteOrder is called, so CompleteOrder finds it already false.
    bool orderPickedUp = false;
    // Delivery_Destination clears this at pick-up, right after it raises orderPickedUp.
    bool OrderCom = false;
    float startDelay = 20;
    float decisionTime = 20;
    float delayAfterDecline = 10;
    Ref<Button> acceptButton, acceptButton_1;
    Ref<Button> declineButton, declineButton_1;
    Ref<Text> notificationText, notificationText_2;
    Ref<Image> waitingImageFiller;
    Ref<GameObject> countdownText, countdownText_2;
    Ref<Button> mobileButton;
    Ref<GameObject> mobileObject;
    bool isMobileActive = false;
    Ref<Image> orderImage;
    // These sprites are plain pointers that start null and are not owned through Ref, so whatever
    // holds the sprites has to keep them alive while the handler uses them.
    const Sprite* pizzaSprite = nullptr;
    const Sprite* burgerSprite = nullptr;
    const Sprite* sandwichSprite = nullptr;
    const Sprite* drinksSprite = nullptr;
    std::vector<Ref<Image>> starImages;
    const Sprite* filledStar = nullptr;
    const Sprite* emptyStar = nullptr;
    Ref<GameObject> ratingPanel;
    Ref<Button> watchAdButton, payCashButton;
    EventList<> OnNewOrderFeedback;
    Ref<Button> pickupButton;
    Ref<GameObject> PickPizzafromVan;
    Ref<Delivery_Destination> _currentDestination;
    Ref<GameObject> deliverySystemUI;
    Ref<AudioSource> audioSource;
    const AudioClip* newOrderRingClip = nullptr;
    float ringInterval = 3;
    Ref<GameObject> mobileRedIcon;
    float timer = 0;
    bool orderAccepted = false;
    int playerRating = 2;
    int declineCounter = 0;
    RandomGenerator random;
    std::vector<OrderType> orderTypes;
    RoutineHandle ratingPanelRoutine;
    bool ratingPanelPending = false;

    void Awake() override;
    void OnEnable() override;

    void AcceptOrder();
    void DeclineOrder();
    void CalltoOrderPickup();
    // Delivery_Destination calls this at a delivery stop, after the rider's hands are emptied and
    // the stop's marker and trigger are switched off.
    void CompleteOrder();
    void WatchAd_RestoreRating();
    void RestoreRatingByCash();
    void ToggleMobile();

  private:
    Routine CheckPlayerRideStart();
    void StartOrderCycle();
    Routine StartDelayRoutine();
    Routine OrderDecisionRoutine();
    Routine PickupPhase();
    Routine DeliveryPhase();
    Routine DelayRoutine();
    // A panel that asks for an answer first (rating restore, refill) stands over the phone's buttons.
    bool PhoneCovered() const;
    void CountRefusal();
    void IncreaseRatingAfterDelivery();
    void DecreaseRating();
    void TryShowRatingPanelSafely();
    Routine RatingPanelWatcher();
    void ShowRatingPanel();
    void RestoreRating_Success();
    void RestoreRatng_Fail();
    void Notify(const std::string& msg);
    void UpdateTimerUI(float timeLeft, float maxTime);
    void SetTimerUI(bool state);
    void EnableOrderUI();
    void DisableOrderUI();
    // OrderType has four kinds and there are four food sprites above, so a new kind needs a sprite
    // of its own as well.
    void UpdateOrderImage(OrderType kind);
    void UpdateStars();

    bool firstEnableDone = false;
};
