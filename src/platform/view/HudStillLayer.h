// The HUD kept as a picture while it stands still. Most frames the HUD's shapes
// are the very same as the frame before (the player waits, reads, looks), yet a
// software rasterizer would fill every one of their thousands of small triangles
// again. The HUD comes as a list of draws; what changes every frame (the minimap
// turning with the view) comes first. Once the same draws at the list's end come
// twice in a row they are drawn once into a picture of their own, and frames after
// that draw only the changing start and lay the picture's covered cells over it,
// until the end changes too. A frame whose end just changed is drawn directly, as
// before, so a HUD that changes all over every frame costs no more than it did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/view/HudLayout.h"

class HudStillLayer {
  public:
    enum class Step {
        Direct,  // draw everything straight onto the screen
        Keep,    // draw the draws from `from` on into the picture, then lay it
        Reuse,   // the picture holds the draws from `from` on already: only lay it
    };
    struct Plan {
        Step step = Step::Direct;
        size_t from = 0;  // the first draw the picture holds; those before it go straight on
    };
    // `ends[i]` identifies everything the draws from i to the list's end put on the
    // screen (geometry, colours, clipping, screen size). Ends from `latest` on are too
    // little to be worth a picture.
    Plan Next(const std::vector<uint64_t>& ends, size_t latest);
    // The picture no longer holds what it did (it was remade or lost).
    void Forget() { kept_ = false; }

  private:
    std::vector<uint64_t> last_;
    uint64_t held_ = 0;
    bool kept_ = false;
};

// The cells of `cell` pixels a side, within a `width` x `height` screen, that any of
// `boxes` touches, joined into runs along each row: where the picture must be laid.
std::vector<HudRect> CoveredCells(const std::vector<HudRect>& boxes, int width, int height, int cell);
