// The one fuel tank the player's vehicles share. Driving burns it; near empty
// the icon blinks and a chime repeats; at empty the vehicle stops and a refill
// is offered for cash or a rewarded ad.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class AudioClip;
class AudioSource;
class Button;
class Image;

class FuelManager : public Component {
  public:
    static constexpr float kRefillPrice = 2000;

    static inline Ref<FuelManager> instance;

    float maxFuel = 100;
    float currentFuel = 100;
    float consumptionRate = 1;
    Ref<Image> fuelFillImage;
    Ref<GameObject> fuelBarobj;
    Ref<GameObject> refillPanel;
    Ref<Button> cashButton;
    Ref<Button> adButton;
    Ref<Image> lowFuelIndicatorImage;
    float lowFuelThreshold = 0.1f;
    float blinkSpeed = 3;
    Ref<AudioSource> lowFuelAudioSource;
    const AudioClip* lowFuelWarningClip = nullptr;
    float lowFuelSoundInterval = 4;
    bool playerInVehicle = false;
    float refillAmount = 100;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetPlayerInVehicle(bool inVehicle);
    void RefillByCash();
    void RefillByAd();
    void RefilFuel_Fail();
    void RefillFuel_Success();

    bool fuelIsEmpty() const { return fuelEmpty; }

    static void ResetStatics() { instance.reset(); }

  private:
    void FuelEmpty();
    Routine WaitThenShowPanel();
    void UpdateFuelBar();
    bool IsFuelLow() const;

    bool fuelEmpty = false;
    float blinkTimer = 0;
    float lowFuelSoundTimer = 0;
    RoutineHandle waitRoutine;
};
