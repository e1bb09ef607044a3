// The plain values the game and an ad network pass each other: formats,
// requests with their extra parameters, errors, rewards, paid values, banner
// sizes and positions, and the adapters' start-up status.
#pragma once

#include <cstdint>
#include <map>
#include <string>

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

const char* AdFormatName(AdFormat format);

struct AdRequest {
    std::map<std::string, std::string> extras;
};

struct AdError {
    std::string message;
    std::string responseInfo;  // what the network says about the request behind the error
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// A paid impression: an amount in millionths of the currency and its ISO code.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

// Set once for every request the app makes.
struct RequestConfiguration {
    bool childDirected = false;
    bool underAgeOfConsent = false;
    bool publisherFirstPartyId = true;
};

struct AdapterStatus {
    bool ready = false;
    std::string description;
};
using InitializationStatus = std::map<std::string, AdapterStatus>;

// Screen positions of a banner, in the order the game numbers them.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner size in canvas units. An adaptive banner spans `width` (the whole
// screen when it is 0) and takes the height the network picks for it.
struct AdSize {
    int width = 320;
    int height = 50;
    bool adaptive = false;
    static AdSize Fixed(int width, int height) { return {width, height, false}; }
    static AdSize Adaptive(int width) { return {width, 0, true}; }
};
