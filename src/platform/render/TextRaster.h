// Writes a line of text into a texture with a TrueType font (signs over the
// shops, the house numbers). Uses the system's DejaVu Sans Bold; without it
// the sign is the background colour alone, with a warning in the log.
#pragma once

#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/render/Texture.h"

namespace TextRaster {
// The text centred on a `width` x `height` background, as large as fits.
std::shared_ptr<Texture> Sign(const std::string& text, int width, int height, Color ink, Color background);
}  // namespace TextRaster
