// A banner the network keeps on screen at a fixed position. A view becomes
// visible by itself once its ad has loaded; Hide and Show toggle it after that.
#pragma once

#include <functional>

#include "platform/ads/AdTypes.h"

class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual bool visible() const = 0;

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void(const AdValue&)> OnAdPaid;
};
