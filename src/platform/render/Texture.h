// A picture for a material, made in code: width x height pixels of four bytes
// (red, green, blue, alpha), top row first. It repeats across a surface when
// the texture coordinates run past 0..1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

class Texture {
  public:
    Texture(std::string name, int width, int height);

    const std::string name;
    const int width, height;
    std::vector<uint8_t> pixels;

    uint64_t id() const { return id_; }
    // Out-of-range coordinates are ignored on write and read as transparent black.
    void Set(int x, int y, Color color);
    Color Get(int x, int y) const;

  private:
    uint64_t id_;
};
