#include "ads/RectBanner_Script.h"

#include "ads/AdsController.h"

// Without a facade there are no banners to swap.
void RectBanner_Script::OnEnable() {
    AdsController* ads = AdsController::Instance.get();
    if (!ads) return;
    ads->HideBannerAd_Admob(1);
    ads->ShowBannerAd_Admob(2);
}

void RectBanner_Script::OnDisable() {
    AdsController* ads = AdsController::Instance.get();
    if (!ads) return;
    ads->HideBannerAd_Admob(2);
    ads->ShowBannerAd_Admob(1);
}
