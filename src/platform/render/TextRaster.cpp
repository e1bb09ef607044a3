/*
 * Draws one line of text into a new texture, glyph by glyph, blending the ink over a plain
 * background. The font is read once and shared by later signs. Sign first settles the scale from
 * the measured width, then places the baseline and the pen, and only then draws, so measuring and
 * drawing must advance by the same rules.
 */
#include "platform/render/TextRaster.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace {
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool ok = false;
};

// Read and parsed at the first call only, so a failure is also kept and warned about once. The
// parsed info points into `bytes`; returning the Font by move keeps that buffer in place, while a
// copy would leave the info pointing at the old one.
const Font& LoadFont() {
    static const Font font = [] {
        Font f;
        std::ifstream in(kFontPath, std::ios::binary);
        f.bytes.assign(std::istreambuf_iterator<char>(in), {});
        f.ok = !f.bytes.empty() && stbtt_InitFont(&f.info, f.bytes.data(), stbtt_GetFontOffsetForIndex(f.bytes.data(), 0));
        if (!f.ok) Log::Warning(std::string("Sign font ") + kFontPath + " cannot be read; signs show no text");
        return f;
    }();
    return font;
}

// Adds up advances plus the kerning between neighbours, in the same way as the pen moves in Sign.
// Each byte counts as one character, and the unsigned cast keeps bytes above 127 from turning into
// negative codes.
float Width(const Font& font, const std::string& text, float scale) {
    float width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font.info, static_cast<unsigned char>(text[i]), &advance, &bearing);
        width += static_cast<float>(advance) * scale;
        if (i + 1 < text.size())
            width += static_cast<float>(stbtt_GetCodepointKernAdvance(
                         &font.info, static_cast<unsigned char>(text[i]), static_cast<unsigned char>(text[i + 1]))) *
                     scale;
    }
    return width;
}
}  // namespace

namespace TextRaster {

std::shared_ptr<Texture> Sign(const std::string& text, int width, int height, Color ink, Color background) {
    auto texture = std::make_shared<Texture>("Sign " + text, width, height);
    for (int y = 0; y < texture->height; ++y)
        for (int x = 0; x < texture->width; ++x) texture->Set(x, y, background);
    const Font& font = LoadFont();
    // The background is already painted, so an empty text or missing font still yields a usable
    // sign.
    if (!font.ok || text.empty()) return texture;

    // Letters start at 70% of the height and shrink only when too wide. On a 200 pixel wide sign
    // the margin is 16, leaving 168; text measuring 210 has its scale multiplied by 0.8.
    float scale = stbtt_ScaleForPixelHeight(&font.info, static_cast<float>(texture->height) * 0.7f);
    const float margin = static_cast<float>(texture->width) * 0.08f;
    const float natural = Width(font, text, scale);
    if (natural > static_cast<float>(texture->width) - 2 * margin)
        scale *= (static_cast<float>(texture->width) - 2 * margin) / natural;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
    // `descent` is negative and y grows downwards. With height 100, a scaled ascent of 56 and
    // descent of -14, the baseline is at 71 and the text spans 15 to 85, which is centred.
    const float baseline =
        (static_cast<float>(texture->height) + static_cast<float>(ascent + descent) * scale) / 2;
    // Measured again because the scale may have shrunk since `natural` was taken.
    float pen = (static_cast<float>(texture->width) - Width(font, text, scale)) / 2;

    for (size_t i = 0; i < text.size(); ++i) {
        const int code = static_cast<unsigned char>(text[i]);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* glyph = stbtt_GetCodepointBitmap(&font.info, scale, scale, code, &w, &h, &xoff, &yoff);
        for (int gy = 0; gy < h; ++gy)
            for (int gx = 0; gx < w; ++gx) {
                const float coverage = glyph[gy * w + gx] / 255.0f;
                if (coverage <= 0) continue;
                // The offsets run from the pen and baseline to the bitmap's top left corner. Parts
                // that fall outside the texture are dropped by Set.
                const int x = static_cast<int>(pen) + xoff + gx, y = static_cast<int>(baseline) + yoff + gy;
                const Color under = texture->Get(x, y);
                // Coverage mixes ink over what is there, so edges stay smooth and overlapping
                // glyphs do not erase each other. Alpha is only ever raised, which keeps letters
                // visible on a transparent background.
                texture->Set(x, y,
                             {under.r + (ink.r - under.r) * coverage, under.g + (ink.g - under.g) * coverage,
                              under.b + (ink.b - under.b) * coverage, std::max(under.a, coverage)});
            }
        stbtt_FreeBitmap(glyph, nullptr);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font.info, code, &advance, &bearing);
        pen += static_cast<float>(advance) * scale;
        if (i + 1 < text.size())
            pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&font.info, code,
                                                                   static_cast<unsigned char>(text[i + 1]))) *
                   scale;
    }
    return texture;
}

}  // namespace TextRaster
