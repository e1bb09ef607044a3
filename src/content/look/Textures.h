// The city's pictures, drawn in code at start and made once per run: asphalt
// with its lane lines, paving, grass, building fronts with a window to a
// storey, bricks, the route's arrows and the shop signs with their names.
#pragma once

#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/render/Texture.h"

namespace Textures {
// Across the carriageway v runs 0..1 from kerb to kerb; along it u repeats every kRoadRepeat metres.
inline constexpr float kRoadRepeat = 8;
std::shared_ptr<Texture> Road();
std::shared_ptr<Texture> Asphalt();
std::shared_ptr<Texture> Paving();
std::shared_ptr<Texture> Grass();
// One bay of one storey, white walls for the vertex colour to tint; style 0..2 are different windows.
std::shared_ptr<Texture> Facade(int style);
std::shared_ptr<Texture> Bricks();
std::shared_ptr<Texture> Arrows();
std::shared_ptr<Texture> Sign(const std::string& text, Color ink, Color background);
}  // namespace Textures
