// The one door through which game code asks for an interstitial between
// moments of play. The pacing rule lives here: an interstitial only when the
// cooldown manager exists and has run out (CanShowAd) and the ad facade
// exists; it is asked for its interstitial with the loading countdown, and
// that starts the next cooldown (StartCooldown).
#pragma once

void ShowPacedInterstitial();
