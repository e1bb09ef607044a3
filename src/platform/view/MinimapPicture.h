// What the minimap inset shows this frame, in the map's own coordinates
// (-1 to 1 across the disc, +y the way the source camera heads): the streets
// and the shown route around the live minimap, and its markers. Parts of a
// street or the route off the disc are left out.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

struct MinimapPicture {
    struct Stroke {
        Vec2 from, to;
    };
    struct Marker {
        Vec2 at;
        std::string icon;
    };

    bool shown = false;  // an active minimap with a source camera
    std::vector<Stroke> streets;
    std::vector<Stroke> route;
    std::vector<Marker> markers;

    static MinimapPicture Collect();
};
