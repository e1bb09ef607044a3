// Layer masks: one bit per GameObject::layer (0-31), the way ray casts and
// overlap tests choose which objects they see.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace LayerMask {

inline constexpr uint32_t kEverything = 0xFFFFFFFFu;
inline constexpr uint32_t kNothing = 0;

// A layer outside 0-31 is in no mask.
constexpr uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

constexpr uint32_t Of(std::initializer_list<int> layers) {
    uint32_t mask = 0;
    for (int layer : layers) mask |= Of(layer);
    return mask;
}

constexpr bool Contains(uint32_t mask, int layer) { return (mask & Of(layer)) != 0; }

}  // namespace LayerMask
