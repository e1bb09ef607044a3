// Vector and rotation types used across the engine and the game, on glm.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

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
// Roll about forward (z) first, then pitch about right (x), then yaw about up
// (y): the order level data and tuning values are written in.
inline Quat EulerDegrees(float x, float y, float z) {
    return glm::angleAxis(glm::radians(y), kUp) * glm::angleAxis(glm::radians(x), kRight) *
           glm::angleAxis(glm::radians(z), kForward);
}
// Parses "#RRGGBB" or "#RRGGBBAA"; false leaves `out` untouched.
bool ParseHtmlColor(const std::string& text, Color& out);
