/*
 * Computes each picture pixel by pixel from integer hashes, so a run gives the same images as the
 * last. Paint calls a colour function for every pixel; most of those functions take their
 * unevenness from Grain, which layers Noise over Hash. Results are kept in function statics, or in
 * maps for Facade and Sign, and callers share one Texture, so writing to a returned picture
 * changes it for all of them.
 */
#include "content/look/Textures.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/render/TextRaster.h"

namespace {
float Hash(int x, int y, int seed) {
    uint32_t n = static_cast<uint32_t>(x) * 374761393U + static_cast<uint32_t>(y) * 668265263U +
                 static_cast<uint32_t>(seed) * 2246822519U;
    n = (n ^ (n >> 13U)) * 1274126177U;
    return static_cast<float>((n ^ (n >> 16U)) & 0xffffU) / 65535.0f;
}

// Smooth value noise that wraps every `period` cells, so the picture tiles without a seam.
float Noise(float x, float y, int period, int seed) {
    // Floor, not a plain cast, keeps the fraction within 0..1 for negative coordinates too.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Corners past the edge reuse those on the other side: with a period of 8, 8 becomes 0 and -1
    // becomes 7.
    auto at = [&](int i, int j) { return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed); };
    // Flattens the slope at the cell corners so no creases show along the grid; 0.25 becomes about
    // 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Two octaves over a picture of `size` pixels, 0..1.
float Grain(int x, int y, int size, int cells, int seed) {
    const float u = static_cast<float>(x) / static_cast<float>(size), v = static_cast<float>(y) / static_cast<float>(size);
    // The weights add up to 1, which keeps the sum within 0..1. The finer layer has four times the
    // cells and also four times the period, so it wraps at the same edge. For 128 pixels and 8
    // cells the layers have cells of 16 and 4 pixels.
    return 0.65f * Noise(u * cells, v * cells, cells, seed) + 0.35f * Noise(u * cells * 4, v * cells * 4, cells * 4, seed + 1);
}

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

std::shared_ptr<Texture> Paint(const std::string& name, int size, const std::function<Color(int, int)>& pixel) {
    auto texture = std::make_shared<Texture>(name, size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) texture->Set(x, y, pixel(x, y));
    return texture;
}

Color AsphaltAt(int x, int y, int size) {
    const float g = Grain(x, y, size, 8, 3);
    // Lightens roughly 3 % of the pixels, on top of a grain factor between 0.85 and 1.15.
    const float speck = Hash(x, y, 9) > 0.97f ? 0.08f : 0;
    return Shade({0.27f, 0.28f, 0.30f, 1}, 0.85f + 0.3f * g + speck);
}
}  // namespace

namespace Textures {

std::shared_ptr<Texture> Asphalt() {
    static const auto texture = Paint("Asphalt", 128, [](int x, int y) { return AsphaltAt(x, y, 128); });
    return texture;
}

std::shared_ptr<Texture> Road() {
    static const auto texture = Paint("Road", 256, [](int x, int y) {
        const Color base = AsphaltAt(x, y, 256);
        const float v = static_cast<float>(y) / 256, u = static_cast<float>(x) / 256;
        const Color paint{0.92f, 0.92f, 0.88f, 1};
        // At 256 pixels the half-width of 0.012 is about 3, so each edge line comes out 6 pixels
        // wide.
        const bool edge = std::abs(v - 0.05f) < 0.012f || std::abs(v - 0.95f) < 0.012f;
        // The dashes are half the repeat long, in the middle of the road.
        const bool centre = std::abs(v - 0.5f) < 0.012f && u < 0.5f;
        return edge || centre ? paint : base;
    });
    return texture;
}

std::shared_ptr<Texture> Paving() {
    static const auto texture = Paint("Paving", 128, [](int x, int y) {
        // Gives four slabs each way. The size must stay a multiple of 32 for the joints to repeat
        // evenly.
        const bool joint = x % 32 < 2 || y % 32 < 2;
        const float g = Grain(x, y, 128, 4, 5);
        return joint ? Color{0.48f, 0.48f, 0.47f, 1} : Shade({0.70f, 0.69f, 0.66f, 1}, 0.9f + 0.15f * g);
    });
    return texture;
}

std::shared_ptr<Texture> Grass() {
    static const auto texture = Paint("Grass", 128, [](int x, int y) {
        const float g = Grain(x, y, 128, 8, 11);
        return Color{0.24f + 0.12f * g, 0.42f + 0.16f * g, 0.20f + 0.06f * g, 1};
    });
    return texture;
}

std::shared_ptr<Texture> Facade(int style) {
    static std::map<int, std::shared_ptr<Texture>> made;
    style = ((style % 3) + 3) % 3;
    // A new key yields an empty pointer, which the assignment below fills through this reference.
    // The style is reduced first, so -1 and 2 share one entry.
    auto& texture = made[style];
    if (texture) return texture;
    texture = Paint("Facade" + std::to_string(style), 128, [style](int x, int y) {
        const float g = Grain(x, y, 128, 4, 21 + style);
        Color wall = Shade({0.92f, 0.90f, 0.86f, 1}, 0.88f + 0.14f * g);
        // Window opening in pixels of the 128 square: left, right, top, bottom.
        const int l = style == 1 ? 20 : 30, r = style == 1 ? 108 : 98, t = style == 2 ? 22 : 30,
                  b = style == 2 ? 110 : 92;
        // Also covers the opening itself, so glass has to be tested before frame in the returns
        // below. The sill starts where the frame ends.
        const bool frame = x >= l - 5 && x < r + 5 && y >= t - 5 && y < b + 5;
        const bool glass = x >= l && x < r && y >= t && y < b;
        const bool sill = y >= b + 5 && y < b + 11 && x >= l - 8 && x < r + 8;
        if (sill) return Color{0.75f, 0.74f, 0.72f, 1};
        if (glass) {
            // Sky reflected in the upper panes, the dark room below; the mullions split it.
            const float fall = static_cast<float>(y - t) / static_cast<float>(b - t);
            const bool mullion = std::abs(x - (l + r) / 2) < 2 || (style == 2 && std::abs(y - (t + b) / 2) < 2);
            if (mullion) return Color{0.85f, 0.85f, 0.82f, 1};
            // Fades from (0.55, 0.63, 0.70) at the top to (0.30, 0.38, 0.48) at the bottom.
            return Color{0.30f + 0.25f * (1 - fall), 0.38f + 0.25f * (1 - fall), 0.48f + 0.22f * (1 - fall), 1};
        }
        if (frame) return Color{0.82f, 0.82f, 0.80f, 1};
        return wall;
    });
    return texture;
}

std::shared_ptr<Texture> Bricks() {
    static const auto texture = Paint("Bricks", 128, [](int x, int y) {
        const int row = y / 16;
        // Moves odd courses by half a brick. In row 1, pixel 20 becomes 36, which is in column 1
        // and 4 pixels past its start, beyond the 2 of mortar.
        const int shifted = x + (row % 2) * 16;
        const bool mortar = y % 16 < 2 || shifted % 32 < 2;
        if (mortar) return Color{0.80f, 0.78f, 0.74f, 1};
        const float brick = Hash(shifted / 32, row, 31);
        const float g = Grain(x, y, 128, 8, 33);
        return Shade({0.66f, 0.30f, 0.22f, 1}, 0.8f + 0.25f * brick + 0.1f * g);
    });
    return texture;
}

std::shared_ptr<Texture> Arrows() {
    static const auto texture = Paint("Arrows", 64, [](int x, int y) {
        // A chevron pointing along +u: its tip moves forward as v nears the middle.
        const float v = std::abs(static_cast<float>(y) / 64 - 0.5f) * 2;
        const float u = static_cast<float>(x) / 64;
        // The tip is at 0.75 in the middle and 0.30 at the sides. With a band 0.28 long, yellow
        // covers 0.47 to 0.75 and 0.02 to 0.30, so a chevron stays within its own repeat.
        const float tip = 0.75f - 0.45f * v;
        const bool arrow = u < tip && u > tip - 0.28f;
        return arrow ? Color{1.0f, 0.95f, 0.25f, 1} : Color{0.10f, 0.55f, 0.25f, 1};
    });
    return texture;
}

std::shared_ptr<Texture> Sign(const std::string& text, Color ink, Color background) {
    static std::map<std::string, std::shared_ptr<Texture>> made;
    auto key = [](const Color& c) { return std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b); };
    // Text and both colours make up the key, so the same name in other colours gets its own
    // picture.
    auto& texture = made[text + "|" + key(ink) + "|" + key(background)];
    if (!texture) texture = TextRaster::Sign(text, 256, 64, ink, background);
    return texture;
}

}  // namespace Textures
