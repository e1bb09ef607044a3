// The level buttons of the main menu with their lock, highlight, completed
// and watch-an-ad-to-unlock marks; it starts the chosen level and opens the
// next one for a rewarded ad. Progress is the stored "UnlockedLevels", the
// highest open level counted from 0; a stored value outside the buttons is
// shown clamped to them.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

class Button;

class LevelSelection_Handler : public Component {
  public:
    // The last level whose completion offers the next one for an ad.
    static constexpr int kLastAdOffer = 3;

    std::vector<Ref<Button>> allbtns;  // one per level: the number of levels
    std::vector<Ref<GameObject>> lockImages;
    std::vector<Ref<GameObject>> highliter;
    std::vector<Ref<GameObject>> watchAdbtn;
    std::vector<Ref<GameObject>> completed;

    void Start() override;

    void CheckLevelStatus();
    void BtnClick(int index);
    void WatchAd_toUnlockLevel();

    int levelCount() const { return static_cast<int>(allbtns.size()); }
    // The stored progress as the buttons show it: 0 up to the last level.
    int ShownUnlocked() const;

  private:
    void WatchAd_LevelSuccess();
    void WatchAd_LevelFail();
};
