// The HUD kept as a picture while it stands still. Most frames the HUD's shapes
// are the very same as the frame before (the player waits, reads, looks), yet a
// software rasterizer would fill every one of their thousands of small triangles
// again. Once the same shapes come twice in a row they are drawn once into a
// picture of their own, and frames after that only lay the picture's covered
// cells over the world, until the shapes change. A frame whose shapes just
// changed is drawn directly, as before, so a HUD that changes every frame (a
// moving minimap) costs no more than it did.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/view/HudLayout.h"

class HudStillLayer {
  public:
    enum class Step {
        Direct,  // draw the shapes straight onto the screen
        Keep,    // draw them into the picture, then lay it on the screen
        Reuse,   // the picture holds them already: only lay it on the screen
    };
    // `shapes` identifies everything drawn (geometry, colours, clipping, screen size).
    Step Next(uint64_t shapes);
    // The picture no longer holds what it did (it was remade or lost).
    void Forget() { kept_ = false; }

  private:
    uint64_t last_ = 0, held_ = 0;
    bool seen_ = false, kept_ = false;
};

// The cells of `cell` pixels a side, within a `width` x `height` screen, that any of
// `boxes` touches, joined into runs along each row: where the picture must be laid.
std::vector<HudRect> CoveredCells(const std::vector<HudRect>& boxes, int width, int height, int cell);
