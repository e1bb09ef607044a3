// What the ad unit manager settles before the network starts (the country,
// the cookie question, the consent form) and the app-open ads shown when the
// game comes back to the screen.
#include <array>
#include <string>

#include "ads/AdmobManager.h"
#include "ads/AdsController.h"
#include "ads/CountryCode.h"
#include "core/StoredKeys.h"
#include "platform/AppStateNotifier.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/ads/ConsentService.h"
#include "platform/services/HttpGet.h"
#include "platform/ui/Button.h"

namespace {
// GatherConsent matches these against userCountryCode to pick the EEA debug region; CH and GB are
// included although they are not EEA members. The array size must equal the number of entries: a
// larger size would leave null pointers at the end, and comparing a string with one is undefined.
constexpr std::array<const char*, 32> kEeaTestRegion{"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE",
                                                     "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV",
                                                     "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK",
                                                     "SI", "ES", "SE", "IS", "LI", "NO", "CH", "GB"};
// A country look-up answers with a couple of bytes; anything much longer is not one.
constexpr size_t kCountryAnswerLimit = 256;

}  // namespace

// ---- Country check -------------------------------------------------------

void AdmobManager::CountryCheck() {
    if (StoredKeys::UserCountry.Exists()) {
        // The stored text goes through the same CountryCode check as a fresh answer, so a damaged
        // entry leads to a new look-up instead of being used.
        const std::string stored = CountryCode(StoredKeys::UserCountry.Get());
        if (!stored.empty()) {
            userCountryCode = stored;
            Log::Info("[Region Check] Loaded cached country: " + stored);
            return;
        }
        Log::Warning("[Region Check] The stored country is not a two-letter code; looking it up again");
    }
    if (countryLookupUrl.empty()) {
        // A missing address takes the same path as a failed request, so the unknown-country
        // handling stays in one place. With ok false the status 0 is not logged; the reason text
        // is.
        CountryAnswered(0, false, "", "no look-up address is set");
        return;
    }
    HttpRequest request;
    request.url = countryLookupUrl;
    request.deadlineSeconds = countryLookupSeconds;
    // Connecting gets at most 3 seconds and never more than the whole look-up: a limit of 10 gives
    // 3, a limit of 2 gives 2.
    request.connectTimeoutSeconds = std::min(3.0f, countryLookupSeconds);
    request.maxBodyBytes = kCountryAnswerLimit;
    HttpGet(WorkOwner(this), request, [self = Ref<AdmobManager>(this)](HttpResponse response) {
        if (!self) return;
        self->CountryAnswered(response.status, response.ok(), response.body,
                              std::string(HttpOutcomeName(response.outcome)) +
                                  (response.detail.empty() ? "" : ": " + response.detail));
    });
}

void AdmobManager::CountryAnswered(int status, bool ok, const std::string& body, const std::string& why) {
    // The body is read only after a successful response, so the text of an error page cannot be
    // taken for a country. An empty code therefore covers both a failed request and an unusable
    // answer.
    const std::string code = ok ? CountryCode(body) : "";
    if (code.empty()) {
        // Unknown is held as an empty string and is not stored, so a later CountryCheck asks
        // again. Only a valid code is saved and then reused.
        userCountryCode.clear();
        Log::Info("[Region Check] No usable answer (" + (ok ? "HTTP " + std::to_string(status) + ", not a two-letter code" : why) + ")");
        Log::Warning("[Region Check] Failed to detect country, defaulting to unknown.");
        return;
    }
    userCountryCode = code;
    StoredKeys::UserCountry.Set(code);
    SettingsStore::Flush();
    Log::Info("[Region Check] Detected country: " + code);
}

// ---- Cookie question -----------------------------------------------------

void AdmobManager::CookieConsentStep() {
    const _cookieConsent* cookie = adsController ? &adsController->_CookieConsent : nullptr;
    if (!cookie || !cookie->consentPanel) {
        // Pausing for a panel nobody can see would stop the game for good.
        Log::Warning("No cookie consent panel: the cookie question is skipped and no answer is stored");
        StartFunctions();
        return;
    }
    const bool answered = StoredKeys::gad_has_consent_for_cookies.Exists() &&
                          StoredKeys::gad_has_consent_for_cookies.Get() != 0;
    if (answered) {
        Time::SetTimeScale(1);
        ApplyCookieAnswer(StoredKeys::gad_has_consent_for_cookies.Get() == 1);
        StartFunctions();
        cookie->consentPanel->SetActive(false);
    } else {
        cookie->consentPanel->SetActive(true);
        // StartFunctions is not called on this path. The game stays stopped until CookieAnswered
        // sets the time scale back to 1.
        Time::SetTimeScale(0);
    }
    // The listeners hold the manager and not the cookie pointer, which points into the controller
    // and is used only during this call. Either button may be unassigned.
    Ref<AdmobManager> self = this;
    if (cookie->yesButton) cookie->yesButton->onClick.AddListener([self] {
        if (self) self->CookieAnswered(true);
    });
    if (cookie->noButton) cookie->noButton->onClick.AddListener([self] {
        if (self) self->CookieAnswered(false);
    });
}

void AdmobManager::CookieAnswered(bool accepted) {
    Time::SetTimeScale(1);
    StoredKeys::gad_has_consent_for_cookies.Set(accepted ? 1 : 0);
    SettingsStore::Flush();
    StartFunctions();
    ApplyCookieAnswer(accepted);
    if (adsController && adsController->_CookieConsent.consentPanel)
        adsController->_CookieConsent.consentPanel->SetActive(false);
}

// Hands the answer to the ad network as 1 or 0 under ConsentKey. Both the stored answer and a
// fresh one pass through here.
void AdmobManager::ApplyCookieAnswer(bool accepted) {
    AdNetworkClient::Current().SetApplicationPreference(ConsentKey, accepted ? 1 : 0);
    Log::Info(std::string("Consent for cookies: ") + (accepted ? "ACCEPTED" : "DECLINED"));
}

// ---- Consent form --------------------------------------------------------

void AdmobManager::ConsentStep() {
    ConsentService& consent = ConsentService::Current();
    if (consent.CanRequestAds()) {
        StartSdk();
    } else {
        GatherConsent(nullptr);
        Say("Consent gathering started.");
    }
    Say(std::string("Consent CanRequestAds is ") + (consent.CanRequestAds() ? "True" : "False"));
}

// Runs two steps in order: refresh the consent information, then show the form if it is required.
// An error in either step still starts the SDK, while a form that completes without permission
// does not. The callback parameter is unnamed and is not called.
void AdmobManager::GatherConsent(std::function<void(std::string)>) {
    Say("Gathering consent.");
    // The region is used only in test mode. "US" gives RegulatedUSState, "DE" gives EEA, and an
    // unknown country, held as an empty string, stays Other. CountryCheck must have settled the
    // code before this point for it to count.
    DebugGeography region = DebugGeography::Other;
    if (userCountryCode == "US") region = DebugGeography::RegulatedUSState;
    for (const char* code : kEeaTestRegion)
        if (userCountryCode == code) region = DebugGeography::EEA;
    ConsentRequestParameters parameters;
    parameters.underAgeOfConsent = false;
    if (adsController && adsController->TestMode) parameters.debugGeography = region;
    Ref<AdmobManager> self = this;
    ConsentService::Current().Update(parameters, [self](const std::optional<std::string>& error) {
        if (!self) return;
        if (error) {
            self->StartSdk();
            self->Say("Consent information update failed: " + *error);
            return;
        }
        self->Say("Consent information updated successfully.");
        // Called from inside the update callback because the form depends on the refreshed
        // information. The inner error belongs to the form and hides the outer one, which is known
        // to be empty here.
        ConsentService::Current().LoadAndShowConsentFormIfRequired([self](const std::optional<std::string>& error) {
            if (!self) return;
            if (error) {
                self->StartSdk();
                self->Say("Consent form handling failed:  " + *error);
                return;
            }
            self->Say("Consent form handled successfully.");
            if (ConsentService::Current().CanRequestAds()) {
                self->StartSdk();
                self->Say("Consent obtained. Initializing ads...");
            } else {
                // The service still holds ads back after its form: the network is not started this run.
                self->Say("Consent not obtained. Ads cannot be requested.");
            }
        });
    });
}

void AdmobManager::OpenPrivacyOptions() {
    Ref<AdmobManager> self = this;
    ConsentService::Current().ShowPrivacyOptionsForm([self](const std::optional<std::string>& error) {
        if (!self) return;
        if (error) self->Say("Failed to show consent privacy form with error: " + *error);
        else self->Say("Privacy form opened successfully.");
    });
}

// Clears the stored consent state first, so the gathering that follows starts from nothing.
void AdmobManager::ResetConsentInformation() {
    ConsentService::Current().Reset();
    GatherConsent(nullptr);
}

// ---- App-open ads --------------------------------------------------------

void AdmobManager::SetUpAppOpen() {
    Ref<AdmobManager> self = this;
    appStateListener_ = AppStateNotifier::Subscribe(Ref<Object>(this), [self](AppState state) {
        if (self) self->AppStateChanged(state == AppState::Foreground);
    });
    _AppOpenAdId.clear();
    for (const _appOpen& unit : _AppOpenAdUnit) {
        std::string id = unit.ANDROID;
        const auto first = id.find_first_not_of(" \t\r\n");
        const auto last = id.find_last_not_of(" \t\r\n");
        id = first == std::string::npos ? "" : id.substr(first, last - first + 1);
        _AppOpenAdId.push_back(_TestMode ? testAppOpenId : id);
    }
    _appOpenAd.assign(_AppOpenAdId.size(), nullptr);
    isLoadingAppopenAd.assign(_AppOpenAdId.size(), false);
    for (int i = 0; i < static_cast<int>(_AppOpenAdId.size()); ++i) {
        isLoadingAppopenAd[i] = false;
        LoadAppOpenAd(i);
    }
}

void AdmobManager::LoadAppOpenAd(int index) {
    Say("LoadAppOpenAd Called");
    if (_AppOpenAdUnit.empty() || index < 0 || index >= static_cast<int>(_AppOpenAdId.size())) {
        Say("_AppOpenAdUnit " + std::to_string(index) + " is null, Returning");
        return;
    }
    if (_AppOpenAdId[index].empty()) {
        Say("ADMOB _AppOpenAdId " + std::to_string(index) + " is Empty, Returning");
        return;
    }
    if (lowDeviceSpecs()) {
        Say("lowDeviceSpecs == true so returning without destroy banner");
        return;
    }
    // The flag means more than its name says: it stays true after a successful load, while the ad
    // is held. That stops each move to the background from requesting another ad over the one
    // waiting.
    if (isLoadingAppopenAd[index]) {
        Say("isLoadingAppopenAd = true");
        return;
    }
    isLoadingAppopenAd[index] = true;
    AdNetworkClient::Current().Load(AdFormat::AppOpen, _AppOpenAdId[index], CreateAdRequest(),
                                    [self = Ref<AdmobManager>(this), index](AdSlot ad, const AdError* error) {
                                        if (self) self->AppOpenLoaded(index, std::move(ad), error);
                                    });
}

void AdmobManager::AppOpenLoaded(int index, AdSlot ad, const AdError* error) {
    // Only the upper bound needs a test, since LoadAppOpenAd has already refused negative indexes.
    // The list may have been rebuilt while the request was under way.
    if (index >= static_cast<int>(_appOpenAd.size())) return;
    if (ad) {
        _appOpenAd[index] = ad;
        // Time is counted in ticks, and each successful load moves the one expiry time that
        // ShowAppOpenAdIfAvailable compares with the clock.
        _expireTime = WallClock::NowTicks() + TIMEOUT_AppOpen;
        Ref<AdmobManager> self = this;
        ad->OnAdFullScreenContentOpened = [self] {
            if (self) self->Say("App open ad full screen content Opened.");
        };
        ad->OnAdFullScreenContentClosed = [self, index] {
            if (self) self->AppOpenClosed(index, nullptr);
        };
        ad->OnAdFullScreenContentFailed = [self, index](const AdError& e) {
            if (self) self->AppOpenClosed(index, &e);
        };
        // The unit id is copied when the ad loads, so a payment report names the ad that earned it
        // without looking it up by index later.
        ad->OnAdPaid = [self, unit = ad->unitId()](const AdValue& value) {
            if (self) self->ReportPaid("Appopen Ad", unit, value);
        };
        return;
    }
    // Failure frees the unit, so the next move to the background or the next attempt to show can
    // request again. There is no retry from here.
    isLoadingAppopenAd[index] = false;
    if (error) {
        Say("App open ad failed to load an ad with error : " + error->message);
        ErrorDetails(*error);
    } else {
        Say("Unexpected error: App open ad load event fired with  null ad and null error.");
    }
}

// Shows the held ad only if the unit is configured, no cooldown is active, ads are not removed,
// the device is able and the ad has not expired. When nothing can be shown it asks for a load
// instead, so the benefit comes at a later call.
void AdmobManager::ShowAppOpenAdIfAvailable(int index) {
    if (index < 0 || index >= static_cast<int>(_AppOpenAdId.size())) {
        Say("_AppOpenAdUnit index is out of range");
        return;
    }
    if (_AppOpenAdId[index].empty()) {
        Say("ADMOB _AppOpenAdId at index " + std::to_string(index) + " is Empty, Returning");
        return;
    }
    if (adsController && adsController->_appOpenCooldownActive) {
        Say("AppOpenAd _appOpenCooldownActive call debounced");
        return;
    }
    if (adsController && adsController->_adsRemoved) {
        Say("Ads are removed, so no app-open ad is shown");
        return;
    }
    if (lowDeviceSpecs()) {
        Say("lowDeviceSpecs == true so returning without destroy banner");
        return;
    }
    AdSlot& held = _appOpenAd[index];
    if (WallClock::NowTicks() > _expireTime) {
        // Only a held ad frees the unit: a load still under way keeps it busy.
        if (held) {
            held->Destroy();
            held.reset();
            isLoadingAppopenAd[index] = false;
        }
        LoadAppOpenAd(index);
        Say("DateTime.Now > _expireTime ");
        return;
    }
    if (held && held->CanShowAd()) {
        isLoadingAppopenAd[index] = false;
        // Has to be set before FullScreenAd_Shown is raised, because that event leads to
        // HideActiveBanners, which reads this flag to decide whether the top banners go away.
        isShowingAppopen = true;
        FullScreenAd_Shown.Invoke();
        if (adsController) adsController->OnShowAppOpen.Invoke();
        held->Show();
        if (adsController) adsController->_appOpenCooldownActive = true;
        Say("Showing AppOpen Ad.");
        return;
    }
    LoadAppOpenAd(index);
    Say("Cant Showing AppOpen Ad.");
}

void AdmobManager::DestroyAppOpenAd(int index) {
    Say("DestroyAppOpenAd CAlled.");
    if (index < 0 || index >= static_cast<int>(_AppOpenAdId.size()) || _AppOpenAdId[index].empty()) {
        Say("ADMOB _AppOpenAdId is Empty, Returning");
        return;
    }
    if (_appOpenAd[index]) {
        _appOpenAd[index]->Destroy();
        _appOpenAd[index].reset();
        Say("Destroying app open ad.");
    }
}

// Ends a showing in both cases, closed by the player or failed to open; error is null for a normal
// close. Raising FullScreenAd_Closed on failure too matters because the banners were already
// hidden before Show was called.
void AdmobManager::AppOpenClosed(int index, const AdError* error) {
    isLoadingAppopenAd[index] = false;
    isShowingAppopen = false;
    FullScreenAd_Closed.Invoke();
    if (_appOpenAd[index]) {
        _appOpenAd[index]->Destroy();
        _appOpenAd[index].reset();
    }
    StartAppOpenCooldown();
    if (error) Say("App open ad failed to open full screen content with error : " + error->message);
    else Say("App open ad full screen content Closed.");
}

// Going to the background prepares unit 0, and coming back shows it, which gives the load the time
// spent away. Other units are not used here.
void AdmobManager::AppStateChanged(bool foreground) {
    if (lowDeviceSpecs()) {
        Say("lowDeviceSpecs == true so returning without destroy banner");
        return;
    }
    if (!foreground) {
        LoadAppOpenAd(0);
    } else {
        if (!ShowAppOpenAtResume) {
            Say("ShowAppOpenAtResume is FALSE");
            return;
        }
        // A return to the foreground while an app-open ad is up must not start a second one.
        if (!isShowingAppopen) ShowAppOpenAdIfAvailable(0);
    }
    Say(std::string("App State changed to : ") + AppStateName(foreground ? AppState::Foreground : AppState::Background));
}

// Waits for unit 0 to hold an ad and then shows it once at startup. SetUpAppOpen must have run
// before the first wait ends, because the loop reads _appOpenAd[0] without a size check.
Routine AdmobManager::AppOpenAtStart() {
    if (_AppOpenAdUnit.empty()) {
        Say("ADMOB _AppOpenAdUnit is Empty, Returning");
        co_return;
    }
    co_await WaitReal(1);
    while (!_appOpenAd[0]) co_await WaitReal(1);
    // A slow load may finish after the player has left the first scene; the ad is then not shown.
    // The flag is cleared either way, so the startup ad gets one chance.
    if (ShowAppOpenAtStartup && Scenes::activeBuildIndex() == 0) ShowAppOpenAdIfAvailable(0);
    ShowAppOpenAtStartup = false;
}
