#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "AdsFixture.h"
#include "platform/ads/ConsentService.h"
#include "platform/view/HudLayout.h"

namespace {
class AdScreensCoverTest : public AdsFixture {};

// Every ad and consent screen hides what stands behind it: in its middle, the
// last opaque plain picture belongs to that screen. The window blends in linear light, so a few per cent of a white
// text below (another card, the menu) would read through plainly.
TEST_F(AdScreensCoverTest, NothingBehindAnAdOrAConsentScreenShowsThrough) {
    struct Screen {
        const char* name;
        const char* root;  // the object whose picture must be on top
        std::function<void(AdsController&)> open;
    };
    const Screen screens[] = {
        {"cookie question", "AdsController/CookieConsent/Card",
         [](AdsController& ads) { ads._CookieConsent.consentPanel->SetActive(true); }},
        {"no-internet panel", "AdsController/NoInternet/Card",
         [](AdsController& ads) { ads.InternetCheck.panel->SetActive(true); }},
        {"ad countdown", "AdsController/TimerPanel", [](AdsController& ads) { ads.ShowInterstitialAd_Loading_Admob(0); }},
        {"privacy options", "ConsentForms/PrivacyOptions/Card",
         [](AdsController&) { ConsentService::Current().ShowPrivacyOptionsForm(nullptr); }},
        {"full-screen ad over the privacy options", "HouseAds/FullScreen",
         [](AdsController& ads) {
             ConsentService::Current().ShowPrivacyOptionsForm(nullptr);
             ads.ShowInterstitialAd_Admob(0);
         }},
        {"menu banner", "HouseAds/Banner0", [](AdsController& ads) { ads.ShowBannerAd_Admob(0); }},
    };
    for (Vec2 window : {Vec2{1280, 720}, Vec2{800, 600}}) {
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(int(window.x)) + "x" +
                         std::to_string(int(window.y)));
            TearDown();
            SetUp();
            AdsController& ads = BuildAndLoad();
            screen.open(ads);
            RunFor(0.5f);  // a banner arrives after its load
            const GameObject* root = GameObject::FindByPath(screen.root);
            ASSERT_TRUE(root && root->activeInHierarchy()) << screen.root;
            HudLayout layout = HudLayout::Collect(window);
            std::optional<Vec2> middle;
            for (const HudElement& element : layout.elements)
                if (element.object.get() == root)
                    middle = Vec2{element.rect.x + element.rect.w / 2, element.rect.y + element.rect.h / 2};
            ASSERT_TRUE(middle) << screen.root << " draws no picture";
            const GameObject* cover = nullptr;
            for (const HudElement& element : layout.elements) {
                const bool opaque = element.kind == HudElement::Kind::Image && element.sprite.empty() &&
                                    element.fill >= 1 && element.color.a >= 1;
                if (opaque && element.rect.Intersect(element.clip).Contains(*middle)) cover = element.object.get();
            }
            EXPECT_EQ(cover, root) << "covered by " << (cover ? cover->name : std::string("nothing opaque"));
        }
    }
}
}  // namespace
