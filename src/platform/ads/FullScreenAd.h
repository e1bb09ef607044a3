// A full-screen ad the network has loaded: it can be shown once, and tells
// its listener when it opens, closes, fails to open, earns its reward and is
// paid for. Every notification arrives on the main thread from a later frame.
#pragma once

#include <functional>
#include <string>

#include "platform/ads/AdTypes.h"

class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    virtual AdFormat format() const = 0;
    virtual const std::string& unitId() const = 0;
    // False once shown or destroyed, or when the network refuses it now.
    virtual bool CanShowAd() const = 0;
    // The rewarded formats call `onReward` when the player has earned it,
    // always before the close notification.
    virtual void Show(std::function<void(const AdReward&)> onReward = {}) = 0;
    virtual void Destroy() = 0;

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void(const AdValue&)> OnAdPaid;
};
