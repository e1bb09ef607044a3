/*
 * Builds the ad root object, fills its controller and manager from ad_units.json and hangs the
 * overlay panels under it. Create reads the settings, opens a build, links the two components to
 * each other, sets their fields, has BuildPanels and SetUnits do the rest, then closes the build.
 * The panels reach the controller through its _LoadingAdStuff, InternetCheck and _CookieConsent
 * members, and they all start inactive. Unit entries of the wrong kind are left out with a
 * warning, so one bad entry does not cost the others.
 */
#include "content/AdsRig.h"

#include <nlohmann/json.hpp>

#include "ads/AdmobManager.h"
#include "ads/AdsController.h"
#include "content/ContentData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using nlohmann::json;

namespace {
// At alpha 0.85 the screen behind still shows faintly through the curtain, unlike the opaque black
// used behind banners.
constexpr Color kCurtain{0.02f, 0.02f, 0.05f, 0.85f};
constexpr Color kBlack{0, 0, 0, 1};
// Opaque, so the screen behind a question or the countdown does not read through.
constexpr Color kCard{0.13f, 0.15f, 0.22f, 1};
constexpr Color kYes{0.16f, 0.55f, 0.3f, 1};
constexpr Color kNo{0.55f, 0.22f, 0.2f, 1};

// Adds the RectTransform straight away, because Rect and every builder below count on it being
// there.
GameObject& Node(GameObject& parent, const std::string& name, bool active = true) {
    GameObject& object = GameObject::Create(name, &parent);
    object.AddComponent<RectTransform>();
    object.SetActive(active);
    return object;
}

// Dereferences the component unchecked, so pass only objects made by Node or given a RectTransform
// by hand.
RectTransform& Rect(GameObject& object) { return *object.GetComponent<RectTransform>(); }

Text& Words(GameObject& parent, const std::string& name, const std::string& text, int size, Vec2 at, Vec2 box) {
    GameObject& object = Node(parent, name);
    Rect(object).Place({0.5f, 0.5f}, at, box);
    Text& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    return label;
}

// The image and the button sit on the named object and the words on a child called Label. The name
// matters: it becomes the last part of the path by which a button is looked up.
Button& PanelButton(GameObject& parent, const std::string& name, const std::string& label, Color color, Vec2 at) {
    GameObject& object = Node(parent, name);
    Rect(object).Place({0.5f, 0.5f}, at, {260, 64});
    object.AddComponent<Image>().color = color;
    Button& button = object.AddComponent<Button>();
    Words(object, "Label", label, 28, {0, 0}, {260, 64});
    return button;
}

// Returns the full-screen shade, not the card. The shade starts inactive and the card active, so
// switching the shade alone shows or hides the whole panel. Callers get the card back with
// Find("Card") and dereference it, so that name has to stay.
GameObject& Card(GameObject& parent, const std::string& name, Vec2 size, Color curtain) {
    GameObject& shade = Node(parent, name, false);
    Rect(shade).Stretch();
    shade.AddComponent<Image>().color = curtain;
    GameObject& card = Node(shade, "Card");
    Rect(card).Place({0.5f, 0.5f}, {0, 0}, size);
    card.AddComponent<Image>().color = kCard;
    return shade;
}

// Anything but a text, a missing identifier's null included, becomes an empty string.
std::string Unit(const json& value) { return value.is_string() ? value.get<std::string>() : ""; }

// Turns a list of identifiers into units in file order, filling only ANDROID. A missing key gives
// an empty list without a word, while a value that is not a list gives an empty one and a warning.
// From ["a", 5, "b"] come two units and one warning.
template <class U>
std::vector<U> Units(const json& data, const char* key) {
    std::vector<U> units;
    // The array default covers a missing key only; value() throws if data itself is not a JSON
    // object.
    const json list = data.value(key, json::array());
    if (!list.is_array()) {
        Log::Warning(std::string("ad_units.json: \"") + key + "\" must be a list of unit identifiers");
        return units;
    }
    for (const json& id : list) {
        if (!id.is_string()) {
            Log::Warning(std::string("ad_units.json: a unit of \"") + key + "\" is not a text; left out");
            continue;
        }
        U unit;
        unit.ANDROID = id.get<std::string>();
        units.push_back(unit);
    }
    return units;
}

void BuildPanels(GameObject& root, AdsController& ads) {
    _loadingAdStuff& o = ads._LoadingAdStuff;

    GameObject& black = Node(root, "BannerBackground", false);
    Rect(black).Stretch();
    black.AddComponent<Image>().color = kBlack;
    o.BlackBackgroundImageForBanners = black;

    GameObject& curtain = Node(root, "FullScreenBackground", false);
    Rect(curtain).Stretch();
    curtain.AddComponent<Image>().color = kCurtain;
    o._FullScreenBackGround = curtain;

    GameObject& timer = Node(root, "TimerPanel", false);
    Rect(timer).Place({0.5f, 0.5f}, {0, 0}, {420, 260});
    timer.AddComponent<Image>().color = kCard;
    Words(timer, "Title", "Ad starting in", 32, {0, 70}, {400, 50});
    // Seconds starts active and Bar inactive inside the hidden timer, so a timer shown with
    // nothing else changed counts in digits.
    GameObject& integer = Node(timer, "Seconds");
    Rect(integer).Place({0.5f, 0.5f}, {0, -30}, {200, 110});
    o.LoadingType_Integer = integer;
    o._CountdownDisplay = &Words(integer, "Count", "3", 72, {0, 0}, {200, 110});
    GameObject& bar = Node(timer, "Bar", false);
    Rect(bar).Place({0.5f, 0.5f}, {0, -40}, {340, 30});
    o.LoadingType_Bar = bar;
    o.Loading_Bar = &bar.AddComponent<Slider>();
    o._Timer_Panel = timer;

    GameObject& offline = Card(root, "NoInternet", {620, 300}, kCurtain);
    GameObject& offlineCard = *offline.Find("Card");
    Words(offlineCard, "Title", "No internet connection", 36, {0, 90}, {580, 60});
    Words(offlineCard, "Body", "Free cash and refills by ad need a connection.", 24, {0, 15}, {580, 60});
    // The panel covers the whole screen and the check comes back only every few
    // minutes: without a way to put it away an offline player could not play at all.
    PanelButton(offlineCard, "OK", "OK", kYes, {0, -90}).onClick.AddListener([panel = Ref<GameObject>(offline)] {
        // The Ref is tested when the button is pressed, because the listener outlives this
        // function.
        if (panel) panel->SetActive(false);
    });
    ads.InternetCheck.panel = offline;

    // AdQuestions presses AdsController/CookieConsent/Card/Yes by path. Renaming the root, this
    // panel, its card or the Yes button would leave the question waiting there.
    GameObject& cookie = Card(root, "CookieConsent", {760, 360}, kCurtain);
    GameObject& cookieCard = *cookie.Find("Card");
    Words(cookieCard, "Title", "Cookies", 40, {0, 120}, {700, 60});
    Words(cookieCard, "Body",
          "Citybite uses cookies to keep its promotions working and to count them. Is that all right with you?", 24,
          {0, 30}, {700, 110});
    ads._CookieConsent.consentPanel = cookie;
    ads._CookieConsent.yesButton = &PanelButton(cookieCard, "Yes", "Accept", kYes, {-150, -110});
    ads._CookieConsent.noButton = &PanelButton(cookieCard, "No", "Decline", kNo, {150, -110});
}

// The four plain lists are replaced, but banners are appended to the manager's list, so a second
// call on the same manager would double them.
void SetUnits(AdmobManager& m, const json& data) {
    m._InterstitialAdUnit = Units<_InterstitialAd>(data, "interstitialUnits");
    m._RewardedAdUnit = Units<_RewardedAd>(data, "rewardedUnits");
    m._RewardedInterstitalAdUnit = Units<_RewardedInterstitalAd>(data, "rewardedInterstitialUnits");
    m._AppOpenAdUnit = Units<_appOpen>(data, "appOpenUnits");
    const json banners = data.value("bannerUnits", json::array());
    if (banners.is_array())
        for (const json& b : banners) {
            // The object test has to come first, since value() throws on anything else. A missing
            // id falls back to null, which is not a string, and is refused like a wrong one.
            if (!b.is_object() || !b.value("id", json()).is_string()) {
                Log::Warning("ad_units.json: a banner unit needs an \"id\" text; left out");
                continue;
            }
            _bannerAd unit;
            unit.ANDROID = b["id"].get<std::string>();
            // The cast drops a fraction, so a position of 2.9 is stored as 2.
            unit._AdPosition = static_cast<int>(ContentData::Number(b, "position", 1));
            unit.adSize = static_cast<int>(ContentData::Number(b, "size", 0));
            m._BannerAdUnit.push_back(unit);
        }
    // With no testUnits entry the empty object makes each lookup below yield null, which Unit
    // turns into an empty identifier.
    const json test = data.value("testUnits", json::object());
    m.testBannerId = Unit(test.value("banner", json()));
    m.testInterstitialId = Unit(test.value("interstitial", json()));
    m.testRewardedId = Unit(test.value("rewarded", json()));
    m.testRewardedInterstitialId = Unit(test.value("rewardedInterstitial", json()));
    m.testAppOpenId = Unit(test.value("appOpen", json()));
}
}  // namespace

namespace AdsRig {

// The instance test comes before the file is read, so a second call neither reads the settings
// again nor changes fields set since.
AdsController& Create() {
    if (AdsController::Instance) return *AdsController::Instance;
    const json data = ContentData::Read("ad_units.json");
    // Everything up to EndBuild is made inside one open build. An early return added in between
    // would leave it open.
    Engine::Get().BeginBuild();
    GameObject& root = GameObject::Create("AdsController", nullptr);
    root.AddComponent<RectTransform>();
    // The countdown and the cookie question stand over every scene's screens.
    root.AddComponent<Canvas>().sortingOrder = 100;
    AdsController& ads = root.AddComponent<AdsController>();
    AdmobManager& manager = root.AddComponent<AdmobManager>();
    // Each side gets a pointer to the other. AnswerTheConsentForm also reaches the manager through
    // this one.
    ads._admobManager = &manager;
    manager.adsController = &ads;

    ads.TestMode = ContentData::Flag(data, "testMode", false);
    ads.DebugMode = ContentData::Flag(data, "debugMode", false);
    ads._adsRemoved = ContentData::Flag(data, "adsRemoved", false);
    ads._adsRemovedAll = ContentData::Flag(data, "adsRemovedAll", false);
    // A missing section becomes an empty object, so its fields take the defaults given here, such
    // as a check interval of 5 minutes.
    const json check = data.value("internetCheck", json::object());
    ads.InternetCheck.repeatCheck = ContentData::Flag(check, "repeatCheck", false);
    ads.InternetCheck.intervalMinutes = ContentData::Number(check, "intervalMinutes", 5);
    const json loading = data.value("loading", json::object());
    _loadingAdStuff& o = ads._LoadingAdStuff;
    o.ShowLoadingBar = ContentData::Flag(loading, "showLoadingBar", false);
    o.ShowWhenLoaded = ContentData::Flag(loading, "showWhenLoaded", false);
    o.ShowBackground = ContentData::Flag(loading, "showBackground", true);
    o.PauseTimeScale = ContentData::Flag(loading, "pauseTimeScale", true);
    o.PauseAudioListerner = ContentData::Flag(loading, "pauseAudioListener", false);
    o._CountdownTime = static_cast<int>(ContentData::Number(loading, "countdownSeconds", 3));
    BuildPanels(root, ads);

    manager._AskCookieConsent = ContentData::Flag(data, "askCookieConsent", true);
    manager._UseMediation = ContentData::Flag(data, "useMediation", false);
    manager._ExtraErrorLogs = ContentData::Flag(data, "extraErrorLogs", false);
    manager.StopShowingAdsOnLowEndDevices = ContentData::Flag(data, "stopShowingAdsOnLowEndDevices", true);
    manager.CheckInternetConnectivity = ContentData::Flag(data, "checkInternetConnectivity", false);
    manager.minRamSize_GB = static_cast<int>(ContentData::Number(data, "minRamSizeGB", 1));
    manager.UseCoolDown = ContentData::Flag(data, "useCoolDown", true);
    manager.CoolDownTime = ContentData::Number(data, "coolDownSeconds", 10);
    manager.ShowAppOpenAtStartup = ContentData::Flag(data, "showAppOpenAtStartup", false);
    manager.ShowAppOpenAtResume = ContentData::Flag(data, "showAppOpenAtResume", false);
    manager._appOpenCooldownDuration = ContentData::Number(data, "appOpenCooldownSeconds", 5);
    manager.Advanced.HideAllBannersWhenFullScreenAdShown =
        ContentData::Flag(data, "hideAllBannersWhenFullScreenAdShown", true);
    manager.Advanced.OnlyHideTopBannersWhenAppOpenShown =
        ContentData::Flag(data, "onlyHideTopBannersWhenAppOpenShown", false);
    manager.countryLookupUrl = ContentData::Words(data, "countryLookupUrl", "");
    manager.countryLookupSeconds = ContentData::Number(data, "countryLookupSeconds", 5);
    SetUnits(manager, data);
    Engine::Get().EndBuild();
    return ads;
}

}  // namespace AdsRig
