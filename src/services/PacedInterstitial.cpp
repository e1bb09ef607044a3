/*
 * Asks for an interstitial when pacing allows; a refused call returns before StartCooldown, so it
 * doesn't lengthen the running wait.
 */
#include "services/PacedInterstitial.h"

#include "ads/AdsController.h"
#include "services/FirebaseBoolManager_Kelvo.h"

void ShowPacedInterstitial() {
    FirebaseBoolManager_Kelvo* pacing = FirebaseBoolManager_Kelvo::Instance.get();
    AdsController* ads = AdsController::Instance.get();
    if (!pacing || !pacing->CanShowAd() || !ads) return;
    ads->ShowInterstitialAd_Loading_Admob(0);
    pacing->StartCooldown();
}
