/*
 * Turns the stored progress into marks on the level buttons, and starts a level or an unlocking ad
 * on a click. CheckLevelStatus redraws the marks at start and after an ad, and takes its number
 * from ShownUnlocked, as the unlocking does, so both work from the same clamped value. A chosen
 * level goes to Level_KVR, then the menu moves on.
 */
#include "frontend/LevelSelection_Handler.h"

#include <algorithm>
#include <string>

#include "ads/AdRequests.h"
#include "core/StoredKeys.h"
#include "frontend/MainMenu_KVR.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "mission/Level_KVR.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"

namespace {
void Click() {
    if (Sfx_Manager_KVR::instance) Sfx_Manager_KVR::instance->PlaybtnClick();
}

// Each list is the scene's; one shorter than the buttons must not be read past its end.
void Show(const std::vector<Ref<GameObject>>& list, int index, bool on) {
    if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[index]) return;
    list[index]->SetActive(on);
}

bool NetworkReachable() { return Device::internetReachability() != NetworkReachability::NotReachable; }
}  // namespace

void LevelSelection_Handler::Start() {
    const size_t levels = allbtns.size();
    if (lockImages.size() != levels || highliter.size() != levels || watchAdbtn.size() != levels ||
        completed.size() != levels)
        Log::Warning("Level selection: the mark lists do not have one entry per level button (" +
                     std::to_string(levels) + ")");
    CheckLevelStatus();
}

int LevelSelection_Handler::ShownUnlocked() const {
    // With no buttons the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. With 5 buttons a stored 9 gives 4 and a stored -2 gives 0.
    if (allbtns.empty()) return 0;
    return std::clamp(StoredKeys::UnlockedLevels.Get(), 0, levelCount() - 1);
}

void LevelSelection_Handler::CheckLevelStatus() {
    if (allbtns.empty()) return;
    const int stored = StoredKeys::UnlockedLevels.Get();
    const int unlocked = ShownUnlocked();
    if (unlocked != stored)
        Log::Warning("Stored UnlockedLevels " + std::to_string(stored) + " lies outside the " +
                     std::to_string(levelCount()) + " levels; showing " + std::to_string(unlocked));
    // Every open level is first marked completed; the highest one is then changed to highlighted,
    // because it is open but not yet done.
    for (int i = 0; i <= unlocked; ++i) {
        if (allbtns[i]) allbtns[i]->interactable = true;
        Show(lockImages, i, false);
        Show(highliter, i, false);
        Show(watchAdbtn, i, false);
        Show(completed, i, true);
    }
    Show(completed, unlocked, false);
    Show(highliter, unlocked, true);
    // At progress 3 the level at index 4 gets the offer; at progress 4 no offer is shown.
    if (unlocked <= kLastAdOffer) Show(watchAdbtn, unlocked + 1, true);
}

void LevelSelection_Handler::BtnClick(int index) {
    Click();
    CB_CHECK_OR_RETURN(index >= 0 && index < levelCount(), "There is no level button " + std::to_string(index));
    for (int i = 0; i <= ShownUnlocked(); ++i) Show(highliter, i, false);
    Show(highliter, index, true);
    // Set before the menu moves on, since that step brings up the loading screen.
    Level_KVR::seletedLevelIndex = index;
    if (MainMenu_KVR::instance) MainMenu_KVR::instance->LevelSelection_Next();
}

void LevelSelection_Handler::WatchAd_toUnlockLevel() {
    Click();
    if (!NetworkReachable()) return;
    // The ad can outlast this call, so the callbacks test the reference in case the handler is
    // gone by then.
    Ref<LevelSelection_Handler> self(this);
    AdRequests::ShowRewarded(
        [self] {
            if (self) self->WatchAd_LevelSuccess();
        },
        [self] {
            if (self) self->WatchAd_LevelFail();
        });
}

void LevelSelection_Handler::WatchAd_LevelSuccess() {
    // Counted from what the buttons show, so a damaged value opens the level the player saw offered.
    const int unlocked = ShownUnlocked();
    // On the last level there is nothing further to open, so the stored value is left alone.
    if (unlocked < levelCount() - 1) StoredKeys::UnlockedLevels.Set(unlocked + 1);
    CheckLevelStatus();
}

// Failure ends in the success path too, so the level opens whichever callback runs.
void LevelSelection_Handler::WatchAd_LevelFail() {
    if (NetworkReachable()) AdRequests::ShowLoadingInterstitial();
    WatchAd_LevelSuccess();
}
