/*
 * Burns fuel while the player is in a vehicle and, once the tank is dry, brakes the vehicles and
 * offers a refill for coins or an ad. Update notices the empty tank and calls FuelEmpty, which
 * shows the offer or leaves it to WaitThenShowPanel while something else has the screen. Both ways
 * of refilling end in RefillFuel_Success, which takes the offer down and gives the controls back.
 * Two fields hold this together: fuelEmpty keeps FuelEmpty from repeating, and waitRoutine keeps a
 * second wait from starting beside the first.
 */
#include "player/FuelManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdRequests.h"
#include "core/SaveData.h"
#include "delivery/DeliverySystem_Handler.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/BikeControl_Handler.h"
#include "player/CarController_Handler.h"
#include "player/PlayerActivate_KVR.h"

namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

bool CutscenePlaying() { return Level_KVR::instance && Level_KVR::instance->isCutscene_Continue; }

// Asks for activeInHierarchy, so a panel switched on under a hidden parent does not count as open.
bool Live(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

// The panels that go before the refill offer: the rating panel's restore choices and the pause
// panel. One panel at a time, so two sets of buttons never stand one over the other.
bool PanelGoingFirst() {
    DeliverySystem_Handler* orders = DeliverySystem_Handler::instance.get();
    GameManager_KVR* manager = GameManager_KVR::instance.get();
    return (orders && Live(orders->ratingPanel)) || (manager && Live(manager->pausePanel));
}

// The refill offer also waits out a cut-scene.
bool PanelMustWait() { return CutscenePlaying() || PanelGoingFirst(); }

// A failed or completed level has its own panel, and no more driving to refill for.
bool LevelOver() {
    GameManager_KVR* manager = GameManager_KVR::instance.get();
    return manager && (manager->gameFailed || Live(manager->completePanel));
}

void PlayClick() {
    if (Sfx_Manager_KVR::instance) Sfx_Manager_KVR::instance->PlaybtnClick();
}
}  // namespace

void FuelManager::Awake() {
    if (!instance) instance = this;
}

void FuelManager::Start() {
    currentFuel = maxFuel;
    UpdateFuelBar();
    SetActive(refillPanel, false);
    if (cashButton) cashButton->onClick.AddListener([this] { RefillByCash(); });
    if (adButton) adButton->onClick.AddListener([this] { RefillByAd(); });
    if (lowFuelIndicatorImage) lowFuelIndicatorImage->gameObject().SetActive(false);
}

void FuelManager::Update() {
    const float dt = Time::deltaTime();
    if (playerInVehicle && currentFuel > 0)
        currentFuel = std::clamp(currentFuel - consumptionRate * dt, 0.0f, maxFuel);
    // Runs once per empty tank, since FuelEmpty sets the flag and only a refill clears it.
    if (currentFuel <= 0 && !fuelEmpty) FuelEmpty();
    // A panel that comes while the refill offer is up goes first, and the offer comes back after
    // it; the end of the level takes the offer away for good.
    if (fuelEmpty && refillPanel && refillPanel->activeSelf() && (PanelGoingFirst() || LevelOver())) {
        refillPanel->SetActive(false);
        // No new wait starts when one is already running, nor at the end of the level, when the
        // offer is not to return.
        if (!LevelOver() && !waitRoutine) waitRoutine = StartRoutine(WaitThenShowPanel());
    }
    UpdateFuelBar();

    const bool low = IsFuelLow();
    if (lowFuelIndicatorImage) {
        if (low) {
            lowFuelIndicatorImage->gameObject().SetActive(true);
            // The alpha is the size of a sine, so one blink takes pi of blinkTimer: with
            // blinkSpeed 3.14 that is about one a second. The timer goes back to 0 when the
            // warning ends, so the next warning starts faded out.
            blinkTimer += dt * blinkSpeed;
            lowFuelIndicatorImage->color.a = std::fabs(std::sin(blinkTimer));
        } else {
            lowFuelIndicatorImage->gameObject().SetActive(false);
            blinkTimer = 0;
        }
    }
    if (lowFuelAudioSource && lowFuelWarningClip) {
        if (low) {
            lowFuelSoundTimer -= dt;
            // The timer rests at 0 while fuel is not low, so the first low frame plays the clip at
            // once; after that it plays every lowFuelSoundInterval seconds.
            if (lowFuelSoundTimer <= 0) {
                lowFuelAudioSource->PlayOneShot(lowFuelWarningClip);
                lowFuelSoundTimer = lowFuelSoundInterval;
            }
        } else {
            lowFuelSoundTimer = 0;
        }
    }
}

// An empty tank is not low, so the warning stops where the refill offer begins. With maxFuel 50
// and a threshold of 0.2, it holds from 10 down to just above 0. The test of maxFuel also guards
// the division.
bool FuelManager::IsFuelLow() const {
    return currentFuel > 0 && maxFuel > 0 && currentFuel / maxFuel <= lowFuelThreshold;
}

void FuelManager::UpdateFuelBar() {
    if (fuelFillImage) fuelFillImage->SetFillAmount(maxFuel > 0 ? currentFuel / maxFuel : 0.0f);
}

void FuelManager::SetPlayerInVehicle(bool inVehicle) { playerInVehicle = inVehicle; }

// Ending playerInVehicle stops the burning until a refill or SetPlayerInVehicle turns it on again.
// The offer is left out when the level is over, but the controls are hidden and the vehicles
// braked either way.
void FuelManager::FuelEmpty() {
    playerInVehicle = false;
    currentFuel = 0;
    fuelEmpty = true;
    if (refillPanel && !LevelOver()) {
        if (!PanelMustWait())
            refillPanel->SetActive(true);
        else if (!waitRoutine)
            waitRoutine = StartRoutine(WaitThenShowPanel());
    }
    auto* player = PlayerActivate_KVR::instance.get();
    if (!player) return;
    SetActive(player->playerUi, false);
    SetActive(player->bikeplayerUi, false);
    if (player->currentPlayer)
        if (auto* van = player->currentPlayer->GetComponent<CarController_Handler>())
            van->HardBrake_AutoRelease();
    if (player->CurrentbikePlayer)
        if (auto* bike = player->CurrentbikePlayer->GetComponent<BikeControl_Handler>())
            bike->HardBrake_AutoRelease();
}

// Checks again each frame and gives up as soon as there is fuel. The end of the level is tested
// after the wait, because the level may have ended behind the other panel.
Routine FuelManager::WaitThenShowPanel() {
    while (currentFuel <= 0 && PanelMustWait()) co_await NextFrame();
    if (currentFuel <= 0 && !LevelOver()) SetActive(refillPanel, true);
    // Cleared last, so that a later offer may start a new wait.
    waitRoutine = {};
}

void FuelManager::RefillByCash() {
    PlayClick();
    CB_CHECK_OR_RETURN(SaveData::Instance, "Fuel refill by cash: no save record loaded");
    // Coins equal to the price are enough. With fewer, nothing is taken and the refill offer stays
    // up beneath the notice.
    if (SaveData::Instance->coins >= kRefillPrice) {
        SaveData::Instance->coins -= kRefillPrice;
        RefillFuel_Success();
    } else if (GameManager_KVR::instance) {
        SetActive(GameManager_KVR::instance->InsufficientPanel, true);
    }
}

void FuelManager::RefillByAd() {
    PlayClick();
    // Offline, the press only clicks: the offer stays up, and coins can still be used.
    if (Device::internetReachability() == NetworkReachability::NotReachable) return;
    // The ad may end after this object is gone, so each callback tests the reference before using
    // it.
    Ref<FuelManager> self = this;
    AdRequests::ShowRewarded(
        [self] {
            if (self) self->RefillFuel_Success();
        },
        [self] {
            if (self) self->RefilFuel_Fail();
        });
}

// A failed rewarded ad still fills the tank. Online, an interstitial is requested first; offline,
// the fuel comes without one.
void FuelManager::RefilFuel_Fail() {
    if (Device::internetReachability() != NetworkReachability::NotReachable)
        AdRequests::ShowLoadingInterstitial();
    RefillFuel_Success();
}

void FuelManager::RefillFuel_Success() {
    fuelEmpty = false;
    // Adds to what is left and stops at maxFuel: with 5 left, a refillAmount of 60 and a maxFuel
    // of 50, the tank ends at 50.
    currentFuel = std::clamp(currentFuel + refillAmount, 0.0f, maxFuel);
    // A wait left running would keep waitRoutine taken; stopping it frees the field for the next
    // empty tank.
    if (waitRoutine) {
        StopRoutine(waitRoutine);
        waitRoutine = {};
    }
    SetActive(refillPanel, false);
    lowFuelSoundTimer = 0;
    playerInVehicle = true;
    UpdateFuelBar();
    auto* player = PlayerActivate_KVR::instance.get();
    if (!player) return;
    // FuelEmpty hid both panels, but only that of a vehicle now set comes back.
    if (player->currentPlayer) SetActive(player->playerUi, true);
    if (player->CurrentbikePlayer) SetActive(player->bikeplayerUi, true);
}
