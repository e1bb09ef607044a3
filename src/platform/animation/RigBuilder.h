// The carrying poses of a character: named rig layers the game switches on
// and off (arms around a parcel) with a blend weight each.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

class RigBuilder : public Component {
  public:
    struct RigLayer {
        std::string name;
        bool active = false;
        float weight = 1;
    };
    std::vector<RigLayer> layers;

    // An index past the layers is logged and ignored; layerActive reads it as off.
    void SetLayerActive(size_t index, bool active);
    bool layerActive(size_t index) const;
};
