#include "platform/view/Occluders.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// A box is taken in by this much on each side, so a thing touching its face (a
// door on a wall) is never counted behind it.
constexpr float kInset = 0.02f;

// Two boxes (each taken in) that meet or share a side: the eye in one sees into the other.
bool Touching(const Occluders::Solid& a, const Occluders::Solid& b) {
    const Vec3 reach(3 * kInset);
    return glm::all(glm::lessThanEqual(a.low, b.high + reach)) && glm::all(glm::lessThanEqual(b.low, a.high + reach));
}
}  // namespace

void Occluders::Add(const Vec3& low, const Vec3& high, int owner) {
    const Vec3 in(kInset);
    if (glm::any(glm::lessThanEqual(high - low, 2.0f * in))) return;
    const Solid box{low + in, high - in, owner};
    if (glm::all(glm::greaterThan(eye_, low - in)) && glm::all(glm::lessThan(eye_, high + in))) {
        std::erase_if(boxes_, [&](const Solid& kept) { return Touching(kept, box); });
        aroundEye_.push_back(box);
        return;
    }
    if (std::none_of(aroundEye_.begin(), aroundEye_.end(), [&](const Solid& around) { return Touching(around, box); }))
        boxes_.push_back(box);
}

// The line from the eye to the point passes through the box (or ends in it).
bool Occluders::Behind(const Solid& solid, const Vec3& point) const {
    const Vec3 step = point - eye_;
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(step[axis]) < 1e-6f) {
            if (eye_[axis] < solid.low[axis] || eye_[axis] > solid.high[axis]) return false;
            continue;
        }
        float a = (solid.low[axis] - eye_[axis]) / step[axis], b = (solid.high[axis] - eye_[axis]) / step[axis];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    return true;
}

bool Occluders::Hide(const Vec3& low, const Vec3& high, int owner) const {
    const std::array<Vec3, 8> corners = {{{low.x, low.y, low.z},
                                          {high.x, low.y, low.z},
                                          {low.x, high.y, low.z},
                                          {high.x, high.y, low.z},
                                          {low.x, low.y, high.z},
                                          {high.x, low.y, high.z},
                                          {low.x, high.y, high.z},
                                          {high.x, high.y, high.z}}};
    return std::any_of(boxes_.begin(), boxes_.end(), [&](const Solid& solid) {
        return solid.owner != owner &&
               std::all_of(corners.begin(), corners.end(), [&](const Vec3& c) { return Behind(solid, c); });
    });
}
