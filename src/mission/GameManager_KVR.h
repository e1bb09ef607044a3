// The one controller of the gameplay scene: the level's sound and countdown at
// start, the in-level panels (pause, objectives, mission offer, settings,
// weather), the kill and pick-up counters, and both ends of a level — the
// completion sequence that shows the reward, unlocks the next level and pays,
// and the failure sequence.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class Button;
class LightningFlash;
class Light;
struct Material;
class Sfx_Manager_KVR;
class Slider;
class Text;
class Timer;

class GameManager_KVR : public Component {
  public:
    static constexpr float kCompleteFirstWait = 3.0f;
    static constexpr float kCompletePanelWait = 2.0f;
    static constexpr float kCashCreditWait = 2.0f;
    static constexpr float kFailPanelWait = 2.0f;
    static constexpr float kInLevelSound = 0.5f;
    static constexpr float kPassengerTimeScale = 1.5f;
    // Play unlocks levels up to this index and no further.
    static constexpr int kLastUnlockableLevel = 4;

    static inline Ref<GameManager_KVR> instance;

    Ref<Sfx_Manager_KVR> _sfxManager;
    std::shared_ptr<Material> skyboxday, skyboxnight, skyboxrian;
    Ref<GameObject> pausePanel, failPanel, completePanel;
    Ref<Light> directionlight;
    Ref<GameObject> ObjectivePanle;
    Ref<GameObject> enginestartbtn;
    Ref<GameObject> loading_GP;
    Ref<GameObject> loading_MM;
    Ref<LightningFlash> _lightflash;
    Ref<GameObject> sound_on_icon, music_on_icon;
    std::vector<Ref<GameObject>> graphics_glow;
    std::vector<Ref<GameObject>> controlls_glow;
    Ref<Timer> _timer;
    bool gameFailed = false;
    bool gameComp = false;
    Ref<Text> levelcoins_val, levelcoins_val1, levelbonus_val, totalReward_val;
    float totalRewardAmount = 0;
    std::vector<float> levelRewards;
    std::vector<float> levelTimer_value;
    Ref<GameObject> resetbusPanel;
    std::vector<std::string> allObjectives;
    std::vector<Ref<GameObject>> allobjects;
    Ref<GameObject> objectivePanel_New;
    Ref<Text> counter;
    Ref<Text> objectivetxt;
    Ref<GameObject> startMissionPanel;
    Ref<Text> killtext;
    Ref<Slider> music_slider;
    Ref<GameObject> missionCom;
    Ref<GameObject> InsufficientPanel;
    // The complete panel's buttons that pay the level's reward: pressable until it is paid.
    std::vector<Ref<Button>> rewardButtons;
    float dayFogDensity = 0.01f;
    float rainFogDensity = 0.01f;
    float nightFogDensity = 0.02f;
    int objec_no = 0;

    void Awake() override;
    void Start() override;

    // The completion sequence. Started on the caller's component, so it ends
    // with the caller's object during the first wait.
    Routine CalltoComplete();
    void CollectReward();
    void plaCompanel();
    void DoubleRewardComPanel();
    void CalltoFail();

    void Restartbtn();
    void Homebtn();
    void Nextbtn();
    void Pausebtn();
    void Resumebtn();

    void OpenStartMissionPanel();
    void Yesbtn();
    void Laterbtn();

    void OpenObjective_New();
    void Objective_New();
    void OpenObjectivePanel();
    void CloseObjectivePanel();

    void KillTerrorist();
    void Pickups();
    void EngineStartbtn();

    void WeaherChange(int index);
    void Daybtn_Ad();
    void Rainbtn_Ad();
    void Nightbtn_Ad();
    void Snowbtn_Ad();

    void Musicon_off();
    void Soundon_off();
    void Graphics_Control(int index);
    void ChangeControll_inPause(int index);

    void PassengerSpeed();
    void ResetPassengerSpeed();
    void PlayHorn();

    int killCount() const { return killcount; }
    int pickCount() const { return pickcounter; }
    bool rewardPaid() const { return levelRewardPaid; }

  private:
    Routine CompleteMehod();
    Routine settingElements();
    // What the complete panel shows of the reward: whether its buttons can still pay it.
    void ShowRewardPaid(bool paid);
    void CloseObjectives();
    void FailMehod();
    void LeaveLevel();
    void ShowLoading(const Ref<GameObject>& loadingPanel, const std::string& sceneName);
    void ShowCurrentPlayerUi();
    void PlayClick();

    float timeremainforReward = 0;
    std::string dayFogHex = "#B3B3B3";
    std::string nightFogHex = "#1A1A33";
    std::string rainFogHex = "#1A1A33";
    Color dayFogColor, nightFogColor, rainFogColor;
    bool music_on = true;
    bool sound_on = true;
    int killcount = 0;
    int totalkill = 5;
    int pickcounter = 0;
    int totalpick = 5;
    // The reward of the completion in progress has been credited; a further
    // press of the panel's buttons must not pay it again.
    bool levelRewardPaid = false;
    bool doubleRewardGiven = false;
};
