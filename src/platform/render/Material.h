// How a surface looks: a tint and the placement of its texture. Renderers
// share materials through shared_ptr, so one change shows on all of them.
#pragma once

#include <string>

#include "platform/Math.h"

struct Material {
    std::string name;
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    Color color = Colors::White;
};
