// How a surface looks: a tint, a texture with its placement (scale and offset
// scroll it, as the route's arrow strip does) and a glow of its own that no
// light is needed for (lamps, signs at night, brake lights). Renderers share
// materials through shared_ptr, so one change shows on all of them.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/Math.h"
#include "platform/render/Texture.h"

struct Material {
    Material() = default;
    explicit Material(std::string name, Vec2 scale = {1, 1}, Vec2 offset = {0, 0}, Color color = Colors::White)
        : name(std::move(name)), mainTextureScale(scale), mainTextureOffset(offset), color(color) {}

    std::string name;
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    Color color = Colors::White;
    std::shared_ptr<Texture> mainTexture;  // none: plain colour
    Color emissive{0, 0, 0, 1};
};
