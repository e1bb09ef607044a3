/*
 * Enabling turns the button off, hides what lies below this object and starts a routine that polls
 * the ad manager until rewarded slot 0 can be shown, then turns everything on. Disabling stops the
 * poll, and the next enable begins again.
 */
#include "ads/RewardReadyCheck.h"

#include "ads/AdmobManager.h"
#include "ads/AdsController.h"
#include "platform/ui/Button.h"

namespace {
void Collect(GameObject& object, std::vector<Ref<GameObject>>& into) {
    into.push_back(&object);
    for (GameObject* child : object.children()) Collect(*child, into);
}

bool RewardedReady() {
    AdsController* ads = AdsController::Instance.get();
    AdmobManager* manager = ads ? ads->_admobManager.get() : nullptr;
    // This test has to come first, because the next line uses slot 0 without checking it.
    if (!manager || !manager->loaded(AdFormat::Rewarded, 0)) return false;
    return manager->_rewardedAd[0]->CanShowAd();
}
}  // namespace

void RewardReadyCheck::Awake() {
    if (!RewardedBtn) RewardedBtn = GetComponent<Button>();
}

void RewardReadyCheck::OnEnable() {
    if (RewardedBtn) RewardedBtn->interactable = false;
    if (!gameObject().children().empty()) {
        heirarchy.clear();
        Collect(gameObject(), heirarchy);
        // Entry 0 is this object itself, which Collect adds first; it must stay active to keep
        // polling.
        for (size_t i = 1; i < heirarchy.size(); ++i)
            if (heirarchy[i]) heirarchy[i]->SetActive(false);
    }
    check_ = StartRoutine(CheckRoutine());
}

void RewardReadyCheck::OnDisable() {
    if (check_) StopRoutine(check_);
    check_ = {};
}

Routine RewardReadyCheck::CheckRoutine() {
    while (!RewardedReady()) co_await WaitReal(RecheckTime);
    if (RewardedBtn) RewardedBtn->interactable = true;
    for (auto& object : heirarchy)
        if (object) object->SetActive(true);
    check_ = {};
}
