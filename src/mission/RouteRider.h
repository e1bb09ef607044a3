// Rides its object along a fixed route at a steady speed, facing the way it
// goes, from the first point each time it is enabled: the rival rider of a
// chase, who takes the same streets every time.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class RouteRider : public Component {
  public:
    std::vector<Vec3> route;
    float speed = 8;

    void OnEnable() override;
    void Update() override;

    bool arrived() const { return next >= route.size(); }

  private:
    size_t next = 0;
};
