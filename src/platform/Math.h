// Vector and rotation types used across the engine and the game, on glm.
#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Red{1, 0, 0, 1};
}  // namespace Colors

inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kRight{1, 0, 0};

inline Quat IdentityRotation() { return Quat(1, 0, 0, 0); }
inline Quat EulerDegrees(float x, float y, float z) {
    return Quat(glm::radians(Vec3(x, y, z)));
}
// Parses "#RRGGBB" or "#RRGGBBAA"; false leaves `out` untouched.
bool ParseHtmlColor(const std::string& text, Color& out);
