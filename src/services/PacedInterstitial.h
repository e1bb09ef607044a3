// The one door through which game code asks for an interstitial between
// moments of play, so that the pacing rule and the ad facade stay in one place.
#pragma once

void ShowPacedInterstitial();
