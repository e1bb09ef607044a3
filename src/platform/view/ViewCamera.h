// Where the world view looks from. It follows the live virtual camera when
// there is one, else the first active object tagged "Player", else it rests
// over the origin. Overhead (the default) looks down at the followed place
// from a fixed offset behind and high above it, turned with its heading, so
// the streets around read like a map; Chase takes the live camera's own pose.
#pragma once

#include <glm/mat4x4.hpp>

#include "platform/Math.h"

struct ViewPose {
    Vec3 eye{0, 20, -10};
    Vec3 target{0, 0, 0};
};

class ViewCamera {
  public:
    enum class Mode { Overhead, Chase };
    enum class Source { LiveCamera, Player, None };

    Mode mode = Mode::Overhead;
    float height = 34;    // metres above the followed place, at zoom 1
    float back = 15;      // metres behind it
    float lookAhead = 6;  // a chase camera sits behind its vehicle: look past it
    float zoom = 1;       // 0.3 .. 4, from the keys

    ViewPose Frame();
    // From world to clip space for a screen of `aspect` (width over height).
    // The game's world is left-handed (+x is right of +z, as kRight is), so
    // the view is mirrored to keep what is right in the game right on screen.
    static glm::mat4 ViewProjection(const ViewPose& pose, float aspect);
    Source source() const { return source_; }
    void Zoom(float factor);
    void ToggleMode();

  private:
    Source source_ = Source::None;
    Vec3 heading_ = kForward;  // kept when the view looks straight down
};
