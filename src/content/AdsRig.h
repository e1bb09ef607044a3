// Builds the advertising objects the game keeps for the whole run: the ad
// facade and its ad unit manager with their scene values from
// data/ad_units.json, and the facade's own panels (the countdown, the
// background behind full-screen ads, no internet, the cookie question).
#pragma once

class AdsController;

namespace AdsRig {
// Once per run; a second call finds the first facade and leaves it alone.
AdsController& Create();
}  // namespace AdsRig
