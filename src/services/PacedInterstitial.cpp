#include "services/PacedInterstitial.h"

#include "ads/AdRequests.h"
#include "services/FirebaseBoolManager_Kelvo.h"

void ShowPacedInterstitial() {
    FirebaseBoolManager_Kelvo* pacing = FirebaseBoolManager_Kelvo::Instance.get();
    if (!pacing || !pacing->CanShowAd()) return;
    AdRequests::ShowLoadingInterstitial();
    pacing->StartCooldown();
}
