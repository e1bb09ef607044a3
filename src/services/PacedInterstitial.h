// The one door through which game code asks for an interstitial between
// moments of play. The pacing rule lives here: an interstitial only when the
// cooldown manager exists and has run out (CanShowAd), and every one shown
// starts the next cooldown (StartCooldown). The ad itself goes through the
// ad door (AdRequests).
#pragma once

void ShowPacedInterstitial();
