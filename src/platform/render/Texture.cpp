/*
 * Stores colours as rounded bytes, row after row, and turns them back into floats on reading. Set
 * and Get share the same offset sum and bounds test.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Clamped before scaling so the cast cannot wrap; 0.5 becomes 127.5 and rounds to 128.
uint8_t Byte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }
}  // namespace

// Sizes below 1 become 1. The buffer is sized from the clamped members through `this->`, not from
// the raw arguments, and starts as opaque white.
Texture::Texture(std::string name, int width, int height)
    : name(std::move(name)),
      width(std::max(width, 1)),
      height(std::max(height, 1)),
      pixels(static_cast<size_t>(this->width) * this->height * 4, 255),
      id_(NextId()) {}

void Texture::Set(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = Byte(color.r);
    p[1] = Byte(color.g);
    p[2] = Byte(color.b);
    p[3] = Byte(color.a);
}

Color Texture::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}
