// What the game needs of an ad network: start-up with the adapters' status,
// one configuration for every request, loads of the full-screen formats,
// banner views and the app's preference values the network reads. The house
// network serves it here; a phone's ad library would take its place.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/FullScreenAd.h"

class AdNetworkClient {
  public:
    // Exactly one of the two is set when a load completes, or neither when
    // the network answers with nothing at all.
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, const AdError* error)>;
    // The status map, or nothing when the start-up failed.
    using InitCallback = std::function<void(const InitializationStatus* status)>;

    virtual ~AdNetworkClient() = default;

    virtual void Initialize(InitCallback done) = 0;
    virtual bool initialized() const = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // Notifications on the game's main thread, and the network's own crash
    // reports off: both asked for before the start-up.
    virtual void SetNotificationsOnMainThread(bool on) = 0;
    virtual void SetCrashReporting(bool on) = 0;

    // Completes exactly once, from a later frame, within the network's load time-out.
    virtual void Load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadCallback done) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, const AdSize& size,
                                                         AdPosition position) = 0;
    virtual void SetApplicationPreference(const std::string& key, int value) = 0;

    // The network the game talks to.
    static AdNetworkClient& Current();
};
