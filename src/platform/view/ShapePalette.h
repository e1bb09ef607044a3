// The colours of the world view: what a collider's tag, trigger flag, material
// and shape say about the thing it stands for, so a player can tell a road
// from a building, a vehicle from a wall, and one kind of zone from another.
#pragma once

#include "platform/Math.h"

class Collider;

namespace ShapePalette {
// Translucent (alpha below 1) for trigger zones, opaque for solid things.
Color ForCollider(const Collider& collider);

inline constexpr Color kGround{0.30f, 0.36f, 0.30f, 1};
inline constexpr Color kRoad{0.33f, 0.34f, 0.37f, 1};
inline constexpr Color kRoute{0.15f, 1.0f, 0.55f, 1};
}  // namespace ShapePalette
