// The minimap on screen: it shows the world around its source camera, which
// the game switches between the on-foot, van and motorbike cameras. Map
// coordinates run from -1 to 1 across the disc, +y along the camera's heading.
#pragma once

#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/LiveList.h"
#include "platform/Math.h"
#include "platform/Object.h"

class MinimapMarker;

class MinimapDisplay : public Component, public LiveList<MinimapDisplay> {
  public:
    float worldRadius = 60;  // metres from the centre to the edge of the map

    void SetSourceCamera(GameObject* camera) { sourceCamera_ = camera; }
    GameObject* sourceCamera() const { return sourceCamera_.get(); }

    // Nothing when there is no source camera or the point lies off the map.
    std::optional<Vec2> WorldToMap(const Vec3& world) const;

    struct MarkerOnMap {
        MinimapMarker* marker;
        Vec2 position;
    };
    std::vector<MarkerOnMap> VisibleMarkers() const;

    void OnEnable() override { JoinLive(this); }
    void OnDisable() override { LeaveLive(this); }

  private:
    Ref<GameObject> sourceCamera_;
};
