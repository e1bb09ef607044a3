// The house-ad network's settings: any text gives settings the network can
// run on, every rate a share and every time a number of seconds.
#include <cmath>

#include "platform/ads/HouseAdConfig.h"
#include "support/FuzzGame.h"

namespace {
bool Seconds(float value) { return std::isfinite(value) && value >= 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzGame::Prepare();
    HouseAdConfig config = HouseAdConfig::FromText(std::string(FuzzGame::Text(data, size)), "house_ads.json");
    FuzzGame::Check(Seconds(config.startSeconds) && Seconds(config.loadTimeoutSeconds) &&
                        Seconds(config.autoCloseSeconds) && Seconds(config.rewardAfterSeconds),
                    "the network's times are seconds");
    for (const auto& [format, settings] : config.formats) {
        FuzzGame::Check(settings.fill >= 0 && settings.fill <= 1, "a fill rate is a share");
        FuzzGame::Check(Seconds(settings.latencySeconds), "a load latency is seconds");
    }
    FuzzGame::Check(!config.promotions.empty(), "there is a promotion to show");
    return 0;
}
