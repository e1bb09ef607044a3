// How the house-ad network behaves, read from data/house_ads.json: per format
// the fill rate, the load latency, the message of an unfilled request and the
// paid value of an impression; the load time-out, how long an ad stays up
// before it closes by itself, when a rewarded ad earns its reward, the
// adapters it reports at start-up, and the promotions it shows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

struct HouseAdFormatConfig {
    float fill = 1;  // 0..1: the share of requests that get an ad
    float latencySeconds = 1;
    std::string noFillMessage = "No fill";
    AdValue value{1000, "USD"};
};

struct HousePromotion {
    std::string title;
    std::string body;
};

struct HouseAdConfig {
    float startSeconds = 0.5f;
    float loadTimeoutSeconds = 10;
    float autoCloseSeconds = 8;
    float rewardAfterSeconds = 3;
    AdReward reward{"coins", 1};
    std::map<std::string, AdapterStatus> adapters{{"HouseAds", {true, "Ready"}}};
    std::map<AdFormat, HouseAdFormatConfig> formats;
    std::vector<HousePromotion> promotions{{"Citybite", "Deliver faster: try the motorbike."}};

    const HouseAdFormatConfig& For(AdFormat format) const;

    // A missing or damaged file, or a bad value, logs and keeps the default.
    static HouseAdConfig FromText(const std::string& text, const std::string& what);
    static HouseAdConfig Load();  // data/house_ads.json
};
