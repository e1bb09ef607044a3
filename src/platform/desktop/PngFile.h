// Screenshots as PNG files: the frame's pixels encoded and written whole, so a
// failed write never leaves a torn picture behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PngFile {
// `rgba` holds width * height pixels, top row first; the alpha is dropped,
// since a screenshot is what the player saw, not how the GL blended it.
// False, with an error line, when the data does not fit or the file cannot be written.
bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
}  // namespace PngFile
