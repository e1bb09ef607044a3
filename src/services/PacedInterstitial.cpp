#include "services/PacedInterstitial.h"

#include "platform/Log.h"

void ShowPacedInterstitial() { Log::Info("Paced interstitial skipped: no ad facade"); }
