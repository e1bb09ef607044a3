/*
 * Drives the menu as a chain of panels in which a step hides one panel, shows the next and, around
 * the two shops, changes which camera has the highest priority. Start prepares the first-start
 * coins and notice, then the cash texts, buttons and banners. Coins live in SaveData, so code that
 * changes them has to call UpdateCash for the texts to follow. During a first start, closing the
 * notice opens the daily reward, and showing a reward opens the profile.
 */
#include "frontend/MainMenu_KVR.h"

#include "ads/AdRequests.h"
#include "core/GPDataBase.h"
#include "core/SaveData.h"
#include "frontend/ModeSelection.h"
#include "frontend/PlayerProfile_Handler.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "frontend/Splash_Script.h"
#include "garage/PlayerSelection_Handler.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Text.h"
#include "services/PacedInterstitial.h"

namespace {
void Click() {
    if (Sfx_Manager_KVR::instance) Sfx_Manager_KVR::instance->PlaybtnClick();
}

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

bool NetworkReachable() { return Device::internetReachability() != NetworkReachability::NotReachable; }

void Wire(const Ref<Button>& button, std::function<void()> call) {
    if (button) button->onClick.AddListener(std::move(call));
}
}  // namespace

void MainMenu_KVR::Awake() {
    // The first menu to awake becomes the instance; a later one does not replace it while the
    // reference is still set.
    if (!instance) instance = this;
    Time::SetTimeScale(1);
    Device::SetSleepTimeout(SleepTimeout::NeverSleep);
}

void MainMenu_KVR::Start() {
    // FirstTime turns 1 in PlayerProfile_Handler::SaveProfile. Coins are assigned rather than
    // added, so restarting the menu before that does not pile them up.
    if (SaveData::Instance && SaveData::Instance->FirstTime == 0) {
        // Until the profile is saved every start of the menu is a first start.
        SaveData::Instance->coins = kFirstStartCoins;
        Show(privacyPolicy, true);
    }
    UpdateCash();
    Ref<MainMenu_KVR> self(this);
    // Turns a member function into a click handler that looks the menu up at click time and does
    // nothing once it is gone.
    auto call = [self](void (MainMenu_KVR::*operation)()) {
        return [self, operation] {
            if (MainMenu_KVR* menu = self.get()) (menu->*operation)();
        };
    };
    Wire(rateUsButton, call(&MainMenu_KVR::RateUs_btn));
    Wire(moreGamesButton, call(&MainMenu_KVR::MoreGamesbtn));
    Wire(exitGameButton, call(&MainMenu_KVR::ExitGamebtn));
    Wire(privacyPolicyButton, call(&MainMenu_KVR::PrivacyPolicybtn));
    Show(mm_obj, true);
    AdRequests::ShowBanner(0);
    AdRequests::ShowBanner(1);
}

void MainMenu_KVR::SwitchPanel(const Ref<GameObject>& current, const Ref<GameObject>& next) {
    Show(current, false);
    Show(next, true);
}

void MainMenu_KVR::SetPriority(const Ref<VirtualCamera>& camera, int priority) {
    if (camera) camera->priority = priority;
}

void MainMenu_KVR::ShowCarDisplay(bool on) {
    if (_carSelection) Show(_carSelection->playerObj, on);
}

void MainMenu_KVR::MainMenuPanel_Next() {
    Click();
    SwitchPanel(mainMenuPanel, CarSelectionPanel);
    ShowCarDisplay(true);
    Show(mm_obj, false);
    // The title camera drops to 10 and the vehicle camera rises to 50, so the vehicle view wins.
    SetPriority(mm_Cam, kBehind);
    SetPriority(Car_Cam, kInFront);
    ShowPacedInterstitial();
}

void MainMenu_KVR::CarSelection_Back() {
    Click();
    SwitchPanel(CarSelectionPanel, mainMenuPanel);
    ShowCarDisplay(false);
    Show(mm_obj, true);
    // At 100 the title camera outranks the vehicle camera, which can stay at 50.
    SetPriority(mm_Cam, kTitleView);
}

void MainMenu_KVR::CarSelection_Next() {
    Click();
    SwitchPanel(CarSelectionPanel, DeliveryBoySelectionPanel);
    SetPriority(Delivery_Cam, kInFront);
    SetPriority(Car_Cam, kBehind);
    ShowPacedInterstitial();
}

void MainMenu_KVR::DeliveryBoySelection_Back() {
    Click();
    SwitchPanel(DeliveryBoySelectionPanel, CarSelectionPanel);
    SetPriority(Delivery_Cam, kBehind);
    SetPriority(Car_Cam, kInFront);
}

void MainMenu_KVR::DeliveryBoySelection_Next() {
    Click();
    // No priority changes here, so the rider camera at 50 stays ahead of the other two during the
    // mode and level panels.
    SwitchPanel(DeliveryBoySelectionPanel, modeSelectionPanel);
    ShowPacedInterstitial();
}

void MainMenu_KVR::ModeSelection_Back() {
    Click();
    SwitchPanel(modeSelectionPanel, DeliveryBoySelectionPanel);
}

void MainMenu_KVR::ModeSelection_Next() {
    Click();
    // Another mode leaves the mode panel open, though the interstitial is still requested.
    if (ModeSelection::modeIndex == 0) SwitchPanel(modeSelectionPanel, levelSelectionPanel);
    ShowPacedInterstitial();
}

void MainMenu_KVR::LevelSelection_Back() {
    Click();
    SwitchPanel(levelSelectionPanel, modeSelectionPanel);
}

void MainMenu_KVR::LevelSelection_Next() {
    Click();
    // The check runs before any panel changes, so a failure leaves the level selection as it was.
    // Without a loading panel or its Splash_Script there is no scene name to test, and the step
    // goes on.
    if (auto* loader = loadingPanel ? loadingPanel->GetComponent<Splash_Script>() : nullptr;
        loader && !Scenes::Exists(loader->sceneName)) {
        // The loading screen could never leave; the player keeps the level choice instead.
        Log::Error("Scene '" + loader->sceneName + "' is not registered; staying on the level selection");
        return;
    }
    Show(levelSelectionPanel, false);
    ShowPacedInterstitial();
    Show(loadingPanel, true);
}

void MainMenu_KVR::UpdateCash() {
    const std::string cash = FormatGeneral(SaveData::Instance ? SaveData::Instance->coins : 0.0f);
    for (const auto& text : allCash)
        if (text) text->SetText(cash);
}

// Only displays the amount: the caller must already have added the coins, as FreeCoins_Success
// does. Before the first saved profile it also opens the profile panel.
void MainMenu_KVR::OpenRewardPanel(float reward) {
    Show(rewardPanel, true);
    if (reward_val) reward_val->SetText("You got reward of " + FormatGeneral(reward) + " coins");
    if (SaveData::Instance && SaveData::Instance->FirstTime == 0 && _profile) _profile->OpenMainProfilePanel();
}

// Has no click sound of its own because closing the daily reward panel plays it.
void MainMenu_KVR::CloseReward() {
    Show(rewardPanel, false);
    CloseDailyRewardPanel();
}

void MainMenu_KVR::ClosePP_Panel() {
    Click();
    Show(privacyPolicy, false);
    Show(dailyRewardPanel, true);
}

void MainMenu_KVR::GetFreeCoins_onAd() {
    Click();
    if (!NetworkReachable()) return;
    // The result can arrive when the menu is already gone, so both callbacks test the reference
    // first.
    Ref<MainMenu_KVR> self(this);
    AdRequests::ShowRewarded(
        [self] {
            if (self) self->FreeCoins_Success();
        },
        [self] {
            if (self) self->FreeCoins_Fail();
        });
}

void MainMenu_KVR::FreeCoins_Success() {
    // The coins are added first so that the texts refreshed next include them: 1000 becomes 2000.
    if (SaveData::Instance) SaveData::Instance->coins += kFreeCoins;
    UpdateCash();
    OpenRewardPanel(kFreeCoins);
}

// Grants the same coins as a finished ad; being online only decides whether an interstitial is
// requested as well.
void MainMenu_KVR::FreeCoins_Fail() {
    if (NetworkReachable()) AdRequests::ShowLoadingInterstitial();
    FreeCoins_Success();
}

void MainMenu_KVR::Settingbtn() {
    Click();
    Show(settingPanel, true);
}

void MainMenu_KVR::CloseSettingbtn() {
    Click();
    Show(settingPanel, false);
    ShowPacedInterstitial();
}

void MainMenu_KVR::ExitGamebtn() {
    Click();
    Show(exitPanel, true);
}

void MainMenu_KVR::Exit_Yes() {
    Click();
    Device::Quit();
}

void MainMenu_KVR::Exit_No() {
    Click();
    Show(exitPanel, false);
    ShowPacedInterstitial();
}

void MainMenu_KVR::DailyRewardbtn() {
    Click();
    Show(dailyRewardPanel, true);
}

void MainMenu_KVR::CloseDailyRewardPanel() {
    Click();
    Show(dailyRewardPanel, false);
}

void MainMenu_KVR::OpenSpinWheel() {
    Click();
    Show(spinWheelPanel, true);
}

void MainMenu_KVR::RateUs_btn() {
    Click();
    Device::OpenURL(storePageUrl);
}

void MainMenu_KVR::MoreGamesbtn() {
    Click();
    Device::OpenURL(developerPageUrl);
}

void MainMenu_KVR::PrivacyPolicybtn() {
    Click();
    Device::OpenURL(privacyPolicyUrl);
}

void MainMenu_KVR::OtherGameAd() {
    Click();
    Device::OpenURL(otherGameUrl);
}

void MainMenu_KVR::ClearSavedData() {
    Log::Info("Action performed!");
    GPDataBase::DeleteProgress();
}
