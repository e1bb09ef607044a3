// The main menu: the chain of panels from the title through the vehicle and
// rider shops and the mode and level choice to the loading screen of the
// gameplay scene; the cash texts; the first-start sequence (privacy notice,
// daily reward, profile); free coins for a rewarded ad; settings, exit and
// the four web pages.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

class Button;
class PlayerProfile_Handler;
class PlayerSelection_Handler;
class Text;
class VirtualCamera;

class MainMenu_KVR : public Component {
  public:
    static constexpr float kFreeCoins = 1000;
    static constexpr float kFirstStartCoins = 1000;
    // Camera priorities of the panel chain: the highest is live.
    static constexpr int kBehind = 10;
    static constexpr int kInFront = 50;
    static constexpr int kTitleView = 100;

    static inline Ref<MainMenu_KVR> instance;

    Ref<GameObject> mainMenuPanel;
    Ref<GameObject> modeSelectionPanel;
    Ref<GameObject> levelSelectionPanel;
    Ref<GameObject> CarSelectionPanel;
    Ref<GameObject> DeliveryBoySelectionPanel;
    Ref<GameObject> settingPanel;
    Ref<GameObject> exitPanel;
    Ref<GameObject> dailyRewardPanel;
    Ref<Button> rateUsButton, moreGamesButton, exitGameButton, privacyPolicyButton;
    Ref<GameObject> loadingPanel;
    std::vector<Ref<Text>> allCash;
    Ref<PlayerSelection_Handler> _carSelection;
    Ref<PlayerProfile_Handler> _profile;
    Ref<GameObject> privacyPolicy;
    Ref<GameObject> rewardPanel;
    Ref<Text> reward_val;
    Ref<GameObject> spinWheelPanel;
    Ref<GameObject> mm_obj;
    Ref<VirtualCamera> mm_Cam, Car_Cam, Delivery_Cam;

    // The four web pages, from the menu's settings (data/menu.json).
    std::string storePageUrl;
    std::string developerPageUrl;
    std::string privacyPolicyUrl;
    std::string otherGameUrl;

    void Awake() override;
    void Start() override;

    void MainMenuPanel_Next();
    void CarSelection_Next();
    void CarSelection_Back();
    void DeliveryBoySelection_Next();
    void DeliveryBoySelection_Back();
    void ModeSelection_Next();
    void ModeSelection_Back();
    void LevelSelection_Next();
    void LevelSelection_Back();

    void UpdateCash();
    void OpenRewardPanel(float reward);
    void CloseReward();
    void ClosePP_Panel();
    void GetFreeCoins_onAd();
    void Settingbtn();
    void CloseSettingbtn();
    void ExitGamebtn();
    void Exit_Yes();
    void Exit_No();
    void DailyRewardbtn();
    void CloseDailyRewardPanel();
    void OpenSpinWheel();
    void RateUs_btn();
    void MoreGamesbtn();
    void PrivacyPolicybtn();
    void OtherGameAd();
    void ClearSavedData();

  private:
    void SwitchPanel(const Ref<GameObject>& current, const Ref<GameObject>& next);
    void SetPriority(const Ref<VirtualCamera>& camera, int priority);
    void ShowCarDisplay(bool on);
    void FreeCoins_Success();
    void FreeCoins_Fail();
};
