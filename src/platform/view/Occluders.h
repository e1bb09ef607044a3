// The solid boxes in the view (a city's blocks up to their lowest roofs) and
// whether a thing lies wholly behind one of them, seen from the eye. Down a
// street of a grid city the first row of blocks hides the streets beyond it
// and all that stands on them; none of that need be drawn.
#pragma once

#include <vector>

#include "platform/Math.h"

class Occluders {
  public:
    explicit Occluders(const Vec3& eye) : eye_(eye) {}

    // An upright box, solid all through. One round the eye hides nothing: the
    // eye sees out of it (a camera that slipped into a wall), and into any box
    // that meets it (the next building of its block), which hides nothing either.
    void Add(const Vec3& low, const Vec3& high, int owner);
    // Every corner of the box (and so all of it, since what one solid box
    // hides from a point is convex) lies behind one box not its `owner`'s.
    bool Hide(const Vec3& low, const Vec3& high, int owner = -1) const;
    size_t count() const { return boxes_.size(); }
    struct Solid {
        Vec3 low, high;  // taken in a little from the box given
        int owner;
    };
    const std::vector<Solid>& solids() const { return boxes_; }

  private:
    bool Behind(const Solid& solid, const Vec3& point) const;

    Vec3 eye_;
    std::vector<Solid> boxes_;
    std::vector<Solid> aroundEye_;
};
