// The daily-reward panel: seven rewards claimed one at a time, each claim
// opening a wait on the device's clock before the next becomes claimable.
// Progress lives in the stored "Day" (rewards claimed, the index of the
// next), "FirstDay" and "LastRewarded" (the last claim's time as decimal
// text). A device clock set back before the last claim makes the next
// reward claimable at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

class Button;
class Text;

struct reward {
    Ref<Button> btn;
    Ref<GameObject> lockpng;
    Ref<GameObject> selected;
    Ref<GameObject> claimed;
    int rewardval = 0;  // the amount the reward message shows
};

class DailyReward7 : public Component {
  public:
    static constexpr int kRewards = 7;
    static constexpr float kCashPerDay = 500;  // the claim for day d pays 500 x (d + 1)
    // What the claim button says once the wait is over, in place of the last countdown.
    static constexpr const char* kClaimText = "Claim";

    static inline Ref<DailyReward7> instance;

    int secondsToWait = 10;
    bool canGetReward = true;
    std::vector<reward> allReward;
    Ref<Text> displayText;  // optional
    Ref<Text> timeTextbtn;  // optional
    // Device clock ticks (100 ns); signed, so a clock set back reads as a
    // negative wait instead of wrapping round.
    int64_t lastRewarded = 0;
    int64_t difference = 0;
    int64_t milisec = 0;
    float milisecToWait = 0;
    float secondsLeft = 0;
    Ref<GameObject> ClaimNextBtn;
    Ref<GameObject> handpointer;

    void Awake() override;
    void Start() override;
    void Update() override;

    void GetReward();
    void HandleShowResult();
    bool CanGetReward();

    // "05h 09m 03s" for a wait of that many seconds, rounded to a whole second first.
    static std::string Countdown(float seconds);
    // The stored "LastRewarded": decimal digits only; anything else reads as never (0).
    static int64_t ParseLastRewarded(const std::string& text);
    // The stored "Day" brought into 0..7.
    static int ClaimedDays();

  private:
    reward* At(int day);
    void SetClaimButton(bool on);
};
