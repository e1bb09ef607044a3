#include "ads/AdRequests.h"

#include <string>

#include "platform/Log.h"

namespace AdRequests {

void ShowRewarded(std::function<void()>, std::function<void()> failed) {
    Log::Info("Rewarded ad not available: no ad facade");
    if (failed) failed();
}

void ShowLoadingInterstitial() { Log::Info("Interstitial skipped: no ad facade"); }

void ShowBanner(int index) { Log::Info("Banner " + std::to_string(index) + " not shown: no ad facade"); }

}  // namespace AdRequests
