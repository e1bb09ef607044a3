#include "platform/desktop/HudFills.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kRimWidth = 1;  // ImGui's smoothing: half a pixel inside the outline, half outside

struct Triangle {
    int a, b, c;
};

// An outline (clockwise on the screen, as angles grow) filled with `inside`:
// triangles over the outline's points (0..n-1) and the extra points (n...).
// The rim is a strip from half a pixel inside the outline, in the colour, to
// half a pixel outside, clear, each point moved along its corner's mean normal.
void FillOutline(ImDrawList* draw, const std::vector<ImVec2>& outline, const std::vector<ImVec2>& extra,
                 const std::vector<Triangle>& inside, ImU32 color) {
    const int n = static_cast<int>(outline.size());
    if (n < 3) return;
    const ImU32 clear = color & ~IM_COL32_A_MASK;
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    std::vector<ImVec2> normals(n);
    for (int i = 0; i < n; ++i) {
        const ImVec2 d(outline[(i + 1) % n].x - outline[i].x, outline[(i + 1) % n].y - outline[i].y);
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        normals[i] = length > 0 ? ImVec2(d.y / length, -d.x / length) : ImVec2(0, 0);
    }
    const int extras = static_cast<int>(extra.size());
    draw->PrimReserve(static_cast<int>(inside.size()) * 3 + n * 6, 2 * n + extras);
    const auto base = static_cast<ImDrawIdx>(draw->_VtxCurrentIdx);
    for (int i = 0; i < n; ++i) {
        const ImVec2 before = normals[(i + n - 1) % n], after = normals[i];
        ImVec2 mean((before.x + after.x) / 2, (before.y + after.y) / 2);
        // Longer where the outline turns, so the rim keeps its width at a corner.
        const float square = std::max(mean.x * mean.x + mean.y * mean.y, 0.01f);
        mean = ImVec2(mean.x / square * kRimWidth / 2, mean.y / square * kRimWidth / 2);
        draw->PrimWriteVtx(ImVec2(outline[i].x - mean.x, outline[i].y - mean.y), uv, color);
        draw->PrimWriteVtx(ImVec2(outline[i].x + mean.x, outline[i].y + mean.y), uv, clear);
    }
    for (const ImVec2& p : extra) draw->PrimWriteVtx(p, uv, color);
    // Outline point i is vertex 2i inside the rim and 2i+1 outside it; extra point k is 2n+k.
    auto vertex = [&](int point) {
        return static_cast<ImDrawIdx>(base + (point < n ? 2 * point : n + point));
    };
    for (const Triangle& t : inside) {
        draw->PrimWriteIdx(vertex(t.a));
        draw->PrimWriteIdx(vertex(t.b));
        draw->PrimWriteIdx(vertex(t.c));
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const auto innerI = static_cast<ImDrawIdx>(base + 2 * i), outerI = static_cast<ImDrawIdx>(innerI + 1);
        const auto innerJ = static_cast<ImDrawIdx>(base + 2 * j), outerJ = static_cast<ImDrawIdx>(innerJ + 1);
        draw->PrimWriteIdx(innerJ);
        draw->PrimWriteIdx(innerI);
        draw->PrimWriteIdx(outerI);
        draw->PrimWriteIdx(outerI);
        draw->PrimWriteIdx(outerJ);
        draw->PrimWriteIdx(innerJ);
    }
}
}  // namespace

void FillDisc(ImDrawList* draw, ImVec2 centre, float radius, ImU32 color, int segments) {
    if ((color & IM_COL32_A_MASK) == 0 || radius <= 0 || segments < 3) return;
    std::vector<ImVec2> outline(segments);
    std::vector<Triangle> inside(segments);
    for (int i = 0; i < segments; ++i) {
        const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        outline[i] = ImVec2(centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius);
        inside[i] = {segments, i, (i + 1) % segments};
    }
    FillOutline(draw, outline, {centre}, inside, color);
}

void FillBox(ImDrawList* draw, ImVec2 min, ImVec2 max, ImU32 color, float rounding) {
    if ((color & IM_COL32_A_MASK) == 0 || max.x <= min.x || max.y <= min.y) return;
    rounding = std::min({rounding, (max.x - min.x) / 2 - 1, (max.y - min.y) / 2 - 1});
    if (rounding < 0.5f) {
        draw->AddRectFilled(min, max, color);
        return;
    }
    // Corner centres clockwise from the top left; each corner's arc sweeps a quarter turn.
    const std::array<ImVec2, 4> centres = {ImVec2(min.x + rounding, min.y + rounding),
                                           ImVec2(max.x - rounding, min.y + rounding),
                                           ImVec2(max.x - rounding, max.y - rounding),
                                           ImVec2(min.x + rounding, max.y - rounding)};
    const std::array<float, 4> starts = {kPi, 1.5f * kPi, 0, 0.5f * kPi};
    const int steps = std::max(2, draw->_CalcCircleAutoSegmentCount(rounding) / 4);
    std::vector<ImVec2> outline;
    std::vector<Triangle> inside;
    const int arcPoints = steps + 1, n = 4 * arcPoints;
    for (int corner = 0; corner < 4; ++corner) {
        const int first = static_cast<int>(outline.size()), centre = n + corner;
        for (int s = 0; s <= steps; ++s) {
            const float angle = starts[corner] + 0.5f * kPi * static_cast<float>(s) / static_cast<float>(steps);
            outline.emplace_back(centres[corner].x + std::cos(angle) * rounding,
                                 centres[corner].y + std::sin(angle) * rounding);
            if (s > 0) inside.push_back({centre, first + s - 1, first + s});
        }
        // The side to the next corner: from this arc's end to the next arc's start, down to both centres.
        const int last = first + steps, nextFirst = (first + arcPoints) % n, nextCentre = n + (corner + 1) % 4;
        inside.push_back({centre, last, nextFirst});
        inside.push_back({centre, nextFirst, nextCentre});
    }
    inside.push_back({n, n + 1, n + 2});
    inside.push_back({n, n + 2, n + 3});
    FillOutline(draw, outline, {centres.begin(), centres.end()}, inside, color);
}
