// A run with the advertising objects built from data/ad_units.json, on a
// house-ad network that answers quickly, in a region that needs no consent
// form, with the cookie question off unless a test asks for it.
#pragma once

#include <functional>

#include "GameTest.h"
#include "ads/AdmobManager.h"
#include "ads/AdsController.h"
#include "content/AdsRig.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/ads/LocalConsentService.h"

inline constexpr const char* kInterstitialUnit = "citybite/interstitial/between-levels";
inline constexpr const char* kRewardedUnit = "citybite/rewarded/cash-and-refills";
inline constexpr const char* kRewardedInterstitialUnit = "citybite/rewarded-interstitial/bonus";
inline constexpr const char* kAppOpenUnit = "citybite/app-open/welcome-back";

class AdsFixture : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        HouseAdNetwork::Get().Configure(HouseAdConfig::FromText(R"({
            "startSeconds": 0.2, "loadTimeoutSeconds": 5, "autoCloseSeconds": 6, "rewardAfterSeconds": 3,
            "formats": {"banner": {"latencySeconds": 0.2}, "interstitial": {"latencySeconds": 0.2},
                        "rewarded": {"latencySeconds": 0.2}, "rewardedInterstitial": {"latencySeconds": 0.2},
                        "appOpen": {"latencySeconds": 0.2}}
        })", "test house ads"));
        LocalConsentService::Get().SetRegion(DebugGeography::Other);
    }

    // Builds the facade and its manager; `adjust` sets scene values before the first frame.
    AdsController& Build(const std::function<void(AdsController&, AdmobManager&)>& adjust = {}) {
        AdsController& ads = AdsRig::Create();
        AdmobManager& m = *ads._admobManager;
        ads.DebugMode = true;
        m._AskCookieConsent = false;
        m.ShowAppOpenAtStartup = false;
        if (adjust) {
            adjust(ads, m);
            // The facade's creation hands its switches to the manager: again, for the values set here.
            ads.Awake();
        }
        return ads;
    }
    // Builds and runs through the staggered first loads (4 s and 7 s apart).
    AdsController& BuildAndLoad(const std::function<void(AdsController&, AdmobManager&)>& adjust = {}) {
        AdsController& ads = Build(adjust);
        RunFor(12.5f);
        return ads;
    }
    static AdmobManager& manager() { return *AdsController::Instance->_admobManager; }
    static HouseAdNetwork& network() { return HouseAdNetwork::Get(); }
    bool AdShowing() const { return network().fullScreenAdShowing(); }
    static bool FormShown() {
        GameObject* form = GameObject::FindByPath("ConsentForms/ConsentForm");
        return form && form->activeInHierarchy();
    }
};
