// Where the house ads appear: a canvas kept across scenes, drawn over the
// game's own. The full-screen ad fills it with the promotion, a line telling
// when it closes (or pays its reward) and a close button at
// "HouseAds/FullScreen/Close"; banners sit at their anchored position and size.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/HouseAdConfig.h"

class Text;

class HouseAdCanvas {
  public:
    void ShowFullScreen(const HousePromotion& promotion, const std::string& formatName, std::function<void()> onClose);
    void HideFullScreen();
    void SetTimerLine(const std::string& line);

    // Returns the banner's slot for the calls below.
    int AddBanner(const AdSize& size, AdPosition position, const HousePromotion& promotion);
    void SetBannerVisible(int slot, bool visible);
    void RemoveBanner(int slot);

    // The engine was reset: the objects are gone already.
    void Forget();

    // Canvas units of an adaptive banner's height for its width.
    static int AdaptiveHeight(int width);

  private:
    GameObject& Root();

    Ref<GameObject> root_;
    Ref<GameObject> fullScreen_;
    Ref<Text> title_, body_, format_, timer_;
    std::function<void()> onClose_;
    std::vector<Ref<GameObject>> banners_;
};
