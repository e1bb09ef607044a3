/*
 * Packs a frame's RGBA pixels to RGB, encodes them as a PNG in memory and only then hands the
 * bytes to AtomicFile.
 */
#include "platform/desktop/PngFile.h"

#include <stb_image_write.h>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace PngFile {

bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The cast widens the product before it can overflow an int. A 2 by 2 picture must bring
    // exactly 16 bytes, so the loop below finds whole pixels.
    CB_CHECK_OR_RETURN(width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * height * 4,
                       "Screenshot " + path + " has no pixels to write", false);
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
    std::string bytes;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    // Rows lie in rgb without padding, so the stride is width * 3 bytes.
    bool encoded = stbi_write_png_to_func(append, &bytes, width, height, 3, rgb.data(), width * 3) != 0;
    CB_CHECK_OR_RETURN(encoded && !bytes.empty(), "Screenshot " + path + " could not be encoded", false);
    if (!AtomicFile::Write(path, bytes)) return false;
    Log::Info("Screenshot written to " + path);
    return true;
}

}  // namespace PngFile
