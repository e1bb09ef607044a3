// The game's own ad network: it serves house promotions in all five formats
// from data/house_ads.json, with the fill, latency, errors and paid values
// set there. Loads complete from a later frame and always within the load
// time-out; full-screen ads play on a canvas kept across scenes, with a close
// button, and close by themselves after a set number of real seconds, so a
// run nobody watches never waits on one. Tests script each unit's next loads.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdNetworkClient.h"
#include "platform/ads/HouseAdConfig.h"

// One scripted answer to a load of a unit, used before the configured odds.
struct HouseAdScript {
    enum class Outcome { Fill, NoFill, Empty, NeverAnswer };
    Outcome outcome = Outcome::Fill;
    float latencySeconds = 0;
    std::string errorMessage = "No fill";       // NoFill
    bool showable = true;                      // Fill: CanShowAd
    std::optional<std::string> openError;      // Fill: Show fails to open with it
    std::optional<AdValue> paid;               // Fill: the impression's value instead of the configured one

    static HouseAdScript Filled(float latency = 0) { return With(Outcome::Fill, latency); }
    static HouseAdScript Unfilled(std::string message, float latency = 0) {
        HouseAdScript s = With(Outcome::NoFill, latency);
        s.errorMessage = std::move(message);
        return s;
    }
    static HouseAdScript Nothing(float latency = 0) { return With(Outcome::Empty, latency); }
    static HouseAdScript Silent() { return With(Outcome::NeverAnswer, 0); }
    HouseAdScript NotShowable() const {
        HouseAdScript s = *this;
        s.showable = false;
        return s;
    }
    HouseAdScript FailingToOpen(std::string message) const {
        HouseAdScript s = *this;
        s.openError = std::move(message);
        return s;
    }
    HouseAdScript Paying(AdValue value) const {
        HouseAdScript s = *this;
        s.paid = std::move(value);
        return s;
    }

  private:
    static HouseAdScript With(Outcome outcome, float latency) {
        HouseAdScript s;
        s.outcome = outcome;
        s.latencySeconds = latency;
        return s;
    }
};

class HouseAdNetwork : public AdNetworkClient {
  public:
    static HouseAdNetwork& Get();

    void Initialize(InitCallback done) override;
    bool initialized() const override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void SetNotificationsOnMainThread(bool on) override;
    void SetCrashReporting(bool on) override;
    void Load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadCallback done) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, const AdSize& size,
                                                 AdPosition position) override;
    void SetApplicationPreference(const std::string& key, int value) override;

    // Replaces what data/house_ads.json says (tests, tools).
    void Configure(const HouseAdConfig& config);
    const HouseAdConfig& config();
    void Script(const std::string& unitId, HouseAdScript script);

    // What the game asked of the network, for tests and the log (the recent requests only).
    int initializeCalls() const;
    std::optional<RequestConfiguration> requestConfiguration() const;
    std::optional<int> applicationPreference(const std::string& key) const;
    struct LoadRequest {
        AdFormat format;
        std::string unitId;
        AdRequest request;
    };
    const std::vector<LoadRequest>& requests() const;
    size_t RequestsFor(const std::string& unitId) const;
    size_t loadsInFlight() const;
    bool fullScreenAdShowing() const;
    // The player's close button; false when no ad is up.
    bool CloseFullScreenAd();

    struct State;

  private:
    HouseAdNetwork();
    std::unique_ptr<State> state_;
};
