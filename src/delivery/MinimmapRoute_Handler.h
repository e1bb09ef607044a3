// Draws the minimap route from the player (or the vehicle being driven) to
// the current target; the level script and the checkpoint chain choose both.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

class MinimapRoute;

class MinimmapRoute_Handler : public Component {
  public:
    Ref<MinimapRoute> _minimapRoute;

    void SetStartingPoint(GameObject* start);
    void DrawLineonMap(GameObject* target);
    void HideLineonMap();
};
