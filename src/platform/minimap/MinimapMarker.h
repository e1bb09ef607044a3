// A vehicle's icon on the minimap. The game switches it with the vehicle the
// player is in; the component's enabled flag is the switch.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/LiveList.h"

class MinimapMarker : public Component, public LiveList<MinimapMarker> {
  public:
    std::string icon;

    void Show(bool on) { SetEnabled(on); }
    bool shown() const { return isActiveAndEnabled(); }
    // Every marker now shown, in the order they appeared.
    static const std::vector<MinimapMarker*>& Shown() { return Live(); }

    void OnEnable() override;
    void OnDisable() override;
};
