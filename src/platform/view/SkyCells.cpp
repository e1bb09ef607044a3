#include "platform/view/SkyCells.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {
// A cell counts as covered only with this much (of the screen's -1..1) to
// spare all round: the walls' edges land on whole pixels.
constexpr float kMargin = 0.01f;

using Outline = std::vector<Vec2>;

float Turn(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Where a box lies on the screen: the outline round its corners, turning
// anticlockwise; none when a corner lies behind the eye or past the far
// plane, where what is drawn of it is cut off.
std::optional<Outline> OutlineOf(const glm::mat4& viewProjection, const SolidBox& box) {
    std::array<Vec2, 8> points;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 at(corner & 1 ? box.high.x : box.low.x, corner & 2 ? box.high.y : box.low.y,
                      corner & 4 ? box.high.z : box.low.z);
        const glm::vec4 clip = viewProjection * glm::vec4(at, 1);
        if (clip.w <= 0 || clip.z < -clip.w || clip.z > clip.w) return std::nullopt;
        points[static_cast<size_t>(corner)] = Vec2(clip.x / clip.w, clip.y / clip.w);
    }
    std::sort(points.begin(), points.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // The lower then the upper chain, each point kept only where the outline turns left.
    Outline hull;
    for (int pass = 0; pass < 2; ++pass) {
        const size_t start = hull.size();
        for (size_t k = 0; k < points.size(); ++k) {
            const Vec2 p = pass == 0 ? points[k] : points[points.size() - 1 - k];
            while (hull.size() >= start + 2 && Turn(hull[hull.size() - 2], hull.back(), p) <= 0) hull.pop_back();
            hull.push_back(p);
        }
        hull.pop_back();
    }
    return hull;
}

bool Inside(const Outline& outline, Vec2 p) {
    for (size_t i = 0; i < outline.size(); ++i)
        if (Turn(outline[i], outline[(i + 1) % outline.size()], p) < 0) return false;
    return outline.size() >= 3;
}
}  // namespace

std::vector<uint32_t> SkyCells(const glm::mat4& viewProjection, float horizonHeight, std::span<const SolidBox> solids) {
    std::vector<Outline> outlines;
    for (const SolidBox& box : solids)
        if (auto outline = OutlineOf(viewProjection, box)) outlines.push_back(std::move(*outline));
    const float rows = static_cast<float>(SkyGrid::kRows), columns = static_cast<float>(SkyGrid::kColumns);
    // The rows wholly below the horizon, but one, are left to the ground.
    const float rowsUp = (horizonHeight + 1) / 2 * rows;
    const auto first = static_cast<uint32_t>(std::clamp(static_cast<int>(std::floor(rowsUp)) - 1, 0,
                                                        static_cast<int>(SkyGrid::kRows)));
    std::vector<uint32_t> cells;
    for (uint32_t row = first; row < SkyGrid::kRows; ++row)
        for (uint32_t column = 0; column < SkyGrid::kColumns; ++column) {
            const float left = static_cast<float>(column) / columns * 2 - 1 - kMargin;
            const float right = static_cast<float>(column + 1) / columns * 2 - 1 + kMargin;
            const float foot = static_cast<float>(row) / rows * 2 - 1 - kMargin;
            const float top = static_cast<float>(row + 1) / rows * 2 - 1 + kMargin;
            const bool covered = std::any_of(outlines.begin(), outlines.end(), [&](const Outline& o) {
                return Inside(o, {left, foot}) && Inside(o, {right, foot}) && Inside(o, {right, top}) &&
                       Inside(o, {left, top});
            });
            if (!covered) cells.push_back(row * SkyGrid::kColumns + column);
        }
    return cells;
}
