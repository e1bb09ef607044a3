/*
 * Finds the cookie panel and the consent form on screen and presses their yes buttons, reporting
 * whether each was answered, is still awaited or does not apply. Both calls go through
 * PressIfShown and keep no state between frames.
 */
#include "content/AdQuestions.h"

#include "ads/AdmobManager.h"
#include "ads/AdsController.h"
#include "platform/GameObject.h"
#include "platform/ads/ConsentService.h"
#include "platform/ui/Button.h"

namespace {
bool PressIfShown(const char* path) {
    GameObject* object = GameObject::FindByPath(path);
    Button* button = object && object->activeInHierarchy() ? object->GetComponent<Button>() : nullptr;
    return button && button->Press();
}
}  // namespace

namespace AdQuestions {

AdQuestion AnswerTheCookieQuestion() {
    AdsController* ads = AdsController::Instance.get();
    GameObject* panel = ads ? ads->_CookieConsent.consentPanel.get() : nullptr;
    if (!panel || !panel->activeInHierarchy()) return AdQuestion::NotAsked;
    return PressIfShown("AdsController/CookieConsent/Card/Yes") ? AdQuestion::Answered : AdQuestion::Waiting;
}

// The form's button is tried before anything else, so a form on screen is answered even when
// consent already counts as settled. Without a controller or manager the result is NotAsked.
AdQuestion AnswerTheConsentForm() {
    if (PressIfShown("ConsentForms/ConsentForm/Card/Consent")) return AdQuestion::Answered;
    AdsController* ads = AdsController::Instance.get();
    AdmobManager* manager = ads ? ads->_admobManager.get() : nullptr;
    // Once the network has started, or consent is settled, there is nothing left to ask.
    if (!manager || manager->sdkStarted() || ConsentService::Current().CanRequestAds()) return AdQuestion::NotAsked;
    return AdQuestion::Waiting;
}

}  // namespace AdQuestions
