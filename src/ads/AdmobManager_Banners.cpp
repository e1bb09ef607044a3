// Banner units of the ad unit manager: shown, hidden and destroyed on the
// game's request, and put away while a full-screen ad is up.
#include <string>

#include "ads/AdmobManager.h"
#include "ads/AdsController.h"

namespace {
std::string Index(int i) { return "[" + std::to_string(i) + "]"; }
// These are the _AdPosition values that HideActiveBannersForAppOpen hides. Anything else stays up,
// including values outside 0 to 6, which loading places at 1.
bool IsTop(int position) { return position == 0 || position == 2 || position == 3; }
}  // namespace

// Builds the id list and the four per-unit arrays that the other banner methods index together, so
// it has to run before them. Until then their range checks report every index as not configured.
void AdmobManager::SetUpBanners() {
    _BannerAdId.clear();
    for (const _bannerAd& unit : _BannerAdUnit) {
        std::string id = unit.ANDROID;
        const auto first = id.find_first_not_of(" \t\r\n");
        const auto last = id.find_last_not_of(" \t\r\n");
        // The two searches give the first and last characters that are not blank, and the + 1
        // keeps the last one. For " ab " they are 1 and 2, so substr(1, 2) gives "ab". A blank id
        // becomes an empty entry instead of being skipped, which keeps ids and _BannerAdUnit on
        // the same index.
        id = first == std::string::npos ? "" : id.substr(first, last - first + 1);
        _BannerAdId.push_back(_TestMode ? testBannerId : id);
    }
    const size_t n = _BannerAdId.size();
    _bannerViews.assign(n, nullptr);
    _bannerLoaded.assign(n, false);
    _bannerShowing.assign(n, false);
    _bannerShowingForAllADs.assign(n, false);
}

// The cast accepts any int, so a value matching no case falls out of the switch and gets previous
// back. The switch has no default for that reason.
AdSize AdmobManager::BannerSize(int adSize, const AdSize& previous) {
    switch (static_cast<BannerAdSize>(adSize)) {
        case BannerAdSize::Banner:
        case BannerAdSize::collapsible: return AdSize::Fixed(320, 50);
        case BannerAdSize::MediumRectangle: return AdSize::Fixed(300, 250);
        case BannerAdSize::IABBanner: return AdSize::Fixed(468, 60);
        case BannerAdSize::Leaderboard: return AdSize::Fixed(728, 90);
        case BannerAdSize::adaptiveSize: return AdSize::Adaptive(0);
        case BannerAdSize::adaptiveCustomSize_500: return AdSize::Adaptive(500);
    }
    return previous;
}

void AdmobManager::Show_BannerAd(int index) {
    Say("Show_BannerAd " + Index(index) + " Called");
    if (index < 0 || index >= static_cast<int>(_BannerAdId.size())) {
        Say("Banner unit " + std::to_string(index) + " is not configured");
        return;
    }
    if (lowDeviceSpecs()) return;
    if (_bannerShowing[index]) {
        Say("Already bannerShowing " + Index(index) + " because _bannerShowing" + Index(index) + "==true");
        return;
    }
    // Set before loading starts, because BannerLoaded hides a banner whose flag is false when the
    // ad arrives. It also makes a second request during the load return early.
    _bannerShowing[index] = true;
    Say("_bannerLoaded[index] at index " + std::to_string(index) + " is " + (_bannerLoaded[index] ? "True" : "False"));
    if (_bannerViews[index]) {
        _bannerViews[index]->Show();
        Say("Banner showb at index " + std::to_string(index));
        return;
    }
    if (_bannerLoaded[index]) return;
    LoadAndShow_BannerAd(index);
    Say("Banner Not Loaded at index " + std::to_string(index) + " so loading to Show");
}

// Replaces a view the unit already has, but only when a new one can follow: on a low-end device or
// with ads removed the old view is left alone. Coming from Show_BannerAd there is no view, so
// nothing is destroyed and the showing flag set there survives until the load answers.
void AdmobManager::LoadAndShow_BannerAd(int index) {
    Say("_Banner LoadAndShow called ");
    if (index >= 0 && index < static_cast<int>(_bannerViews.size()) && _bannerViews[index] && !lowDeviceSpecs() &&
        !_adsRemoved) {
        Destroy_BannerAd(index);
        Say("returning Because _bannerViews[index] is not null");
    }
    LoadAndShow_BannerAd_UPDATED(index);
}

void AdmobManager::LoadAndShow_BannerAd_UPDATED(int index) {
    if (index < 0 || index >= static_cast<int>(_BannerAdId.size())) {
        Say("Banner unit " + std::to_string(index) + " is not configured");
        return;
    }
    if (lowDeviceSpecs()) {
        Say("lowDeviceSpecs == true");
        return;
    }
    if (_adsRemoved) {
        Say("Ads are removed, so the banner is not loaded");
        return;
    }
    _bannerAd& unit = _BannerAdUnit[index];
    // A size outside the table keeps the last one; the first view starts from a standard banner.
    unit.cachedSize = BannerSize(unit.adSize, unit.cachedSize);
    // Only 0 to 6 are passed on as an AdPosition. Anything else becomes 1, so a setting of 9 or -1
    // is placed like 1.
    const int position = unit._AdPosition >= 0 && unit._AdPosition <= 6 ? unit._AdPosition : 1;
    auto view = AdNetworkClient::Current().CreateBannerView(_BannerAdId[index], unit.cachedSize,
                                                            static_cast<AdPosition>(position));
    // Stored before the handlers are attached and the load begins, because current() compares
    // against this slot and would reject the answer of a view not yet in it.
    _bannerViews[index] = view;
    Ref<AdmobManager> self = this;
    BannerView* raw = view.get();
    // A destroyed view may still answer a load; only the unit's current view counts.
    auto current = [self, index, raw] {
        // Only addresses are compared and raw is not dereferenced, so the test works after the
        // view has been replaced. The size check covers a SetUpBanners call that left fewer units
        // than before.
        return self && index < static_cast<int>(self->_bannerViews.size()) && self->_bannerViews[index].get() == raw;
    };
    view->OnBannerAdLoaded = [self, index, current] {
        if (current()) self->BannerLoaded(index);
    };
    view->OnBannerAdLoadFailed = [self, index, current](const AdError& error) {
        if (current()) self->BannerFailed(index, error);
    };
    view->OnAdPaid = [self, index, current](const AdValue& value) {
        if (current()) self->ReportPaid("Banner", self->_BannerAdId[index], value);
    };
    view->LoadAd(CreateAdRequest());
}

void AdmobManager::BannerLoaded(int index) {
    _bannerLoaded[index] = true;
    // The game may have hidden the banner while it was loading. Hiding it again here keeps the
    // late ad off the screen, and the view stays loaded for the next Show_BannerAd.
    if (!_bannerShowing[index]) {
        Hide_BannerAd(index);
        Say("OnBannerAdLoaded Called Hide Because _bannerShowing[index] == false");
    }
    Say("OnBannerAdLoaded");
}

void AdmobManager::BannerFailed(int index, const AdError& error) {
    _bannerLoaded[index] = false;
    Say("_bannerViews " + std::to_string(index) + " Banner ad failed to load with error: " + error.message);
    ErrorDetails(error);
}

void AdmobManager::Hide_BannerAd(int index) {
    Say("Hide_BannerAd " + Index(index) + " Called");
    if (index < 0 || index >= static_cast<int>(_BannerAdId.size())) {
        Say("Banner unit " + std::to_string(index) + " is not configured");
        return;
    }
    // Cleared even when there is no view, so that the flag follows the last request.
    _bannerShowing[index] = false;
    if (_bannerViews[index]) {
        _bannerViews[index]->Hide();
        Say("Banner Hidden at index " + std::to_string(index));
    }
}

void AdmobManager::Destroy_BannerAd(int index) {
    Say("Destroy_BannerAd " + Index(index) + " Called");
    if (index < 0 || index >= static_cast<int>(_BannerAdId.size())) {
        Say("Banner unit " + std::to_string(index) + " is not configured");
        return;
    }
    // Emptying the slot makes current() false for answers still on their way from this view.
    // Clearing all three flags below keeps ShowActiveBanners from counting on a banner that is
    // gone.
    if (_bannerViews[index]) {
        _bannerViews[index]->Destroy();
        _bannerViews[index].reset();
        Say("Destroying Banner at ");
    }
    _bannerLoaded[index] = false;
    _bannerShowing[index] = false;
    _bannerShowingForAllADs[index] = false;
}

// Moves each visible banner's mark from _bannerShowing to _bannerShowingForAllADs, which is how
// ShowActiveBanners knows what to bring back. A second call before that skips banners already put
// away, so their marks are kept. Hiding all banners takes precedence over the app-open option,
// which relies on isShowingAppopen being set beforehand.
void AdmobManager::HideActiveBanners() {
    Say("HideActiveBanners Called");
    if (Advanced.HideAllBannersWhenFullScreenAdShown) {
        for (size_t i = 0; i < _bannerViews.size(); ++i) {
            if (!_bannerViews[i] || !_bannerShowing[i]) continue;
            _bannerViews[i]->Hide();
            _bannerShowing[i] = false;
            _bannerShowingForAllADs[i] = true;
        }
    } else if (Advanced.OnlyHideTopBannersWhenAppOpenShown && isShowingAppopen) {
        HideActiveBannersForAppOpen();
    }
}

void AdmobManager::HideActiveBannersForAppOpen() {
    for (size_t i = 0; i < _bannerViews.size(); ++i) {
        if (!_bannerViews[i] || !_bannerShowing[i] || !IsTop(_BannerAdUnit[i]._AdPosition)) continue;
        _bannerViews[i]->Hide();
        _bannerShowing[i] = false;
        _bannerShowingForAllADs[i] = true;
    }
}

// Brings back only what a full-screen ad put away; a banner the game had already hidden carries no
// mark and stays hidden.
void AdmobManager::ShowActiveBanners() {
    Say("ShowActiveBanners Called");
    for (size_t i = 0; i < _bannerViews.size(); ++i) {
        if (!_bannerViews[i] || !_bannerShowingForAllADs[i]) continue;
        _bannerViews[i]->Show();
        _bannerShowing[i] = true;
        _bannerShowingForAllADs[i] = false;
    }
}
