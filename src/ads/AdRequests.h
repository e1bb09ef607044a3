// The game's one door to ads, through the ad facade. A moment
// without a facade behaves as "no ad can be shown": a rewarded request
// reports failure at once (the caller then grants its reward on the failure
// path) and an interstitial shows nothing.
#pragma once

#include <functional>

namespace AdRequests {
// Runs `reward` once the player earns a shown ad's reward, `failed` at once
// (inside the call) when no ad can be shown; neither when the ad is closed early.
void ShowRewarded(std::function<void()> reward, std::function<void()> failed);
// The interstitial with its loading countdown (index 0).
void ShowLoadingInterstitial();
// The banner unit `index`; it stays up until hidden.
void ShowBanner(int index);
}  // namespace AdRequests
