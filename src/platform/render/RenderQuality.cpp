/*
 * The choice is clamped to 0..3 and picks a row from a constant table, so -1 gives row 0 and 9
 * gives row 3.
 */
#include "platform/render/RenderQuality.h"

#include <algorithm>
#include <array>

RenderQuality RenderQuality::ForChoice(int choice) {
    static constexpr std::array<RenderQuality, 4> kChoices = {{
        {0, 0.25f, 160, 25, false},
        {2048, 0.5f, 240, 40, false},
        {4096, 0.75f, 320, 60, true},
        {4096, 1.0f, 450, 90, true},
    }};
    return kChoices[static_cast<size_t>(std::clamp(choice, 0, 3))];
}
