/*
 * Passes each ad request to the `AdsController` instance if there is one; otherwise it logs why
 * nothing is shown.
 */
#include "ads/AdRequests.h"

#include <string>

#include "ads/AdsController.h"
#include "platform/Log.h"

namespace AdRequests {

void ShowRewarded(std::function<void()> reward, std::function<void()> failed) {
    if (AdsController* ads = AdsController::Instance.get()) {
        // Both callbacks are moved away here, so the return must stay: the code below would test a
        // moved-from `failed`.
        ads->ShowRewardedAd_Admob(0, std::move(reward), std::move(failed));
        return;
    }
    Log::Info("Rewarded ad not available: no ad facade");
    if (failed) failed();
}

void ShowLoadingInterstitial() {
    if (AdsController* ads = AdsController::Instance.get()) {
        ads->ShowInterstitialAd_Loading_Admob(0);
        return;
    }
    Log::Info("Interstitial skipped: no ad facade");
}

void ShowBanner(int index) {
    if (AdsController* ads = AdsController::Instance.get()) {
        ads->ShowBannerAd_Admob(index);
        return;
    }
    Log::Info("Banner " + std::to_string(index) + " not shown: no ad facade");
}

}  // namespace AdRequests
