// Marks the root of a UI canvas and says where it stands among the others:
// canvases are drawn from the lowest sorting order up, so overlays that
// outlive scenes (ads, consent forms) stay above every scene's own screens.
#pragma once

#include "platform/Component.h"

class Canvas : public Component {
  public:
    int sortingOrder = 0;
};
