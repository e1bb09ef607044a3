// Where the world view looks from. Given a subject (what the player moves:
// the rider or the vehicle), it centres on it frame by frame with no lag:
// Overhead (the default) looks down from high above the subject, on a little
// ahead of it so more of the way on shows than of the way behind, turned
// with the subject's heading as the minimap is, so ahead is up on both
// (without a subject it looks from behind); Chase sits
// behind and above it, easing after it through turns, pulled in short of any
// wall between it and the subject, and never inside the subject itself.
// With no subject (a cut-scene) it takes the live virtual camera, else the
// first active object tagged "Player", else it rests over the origin.
#pragma once

#include <glm/mat4x4.hpp>

#include "platform/Math.h"
#include "platform/Object.h"

class GameObject;

struct ViewPose {
    Vec3 eye{0, 20, -10};
    Vec3 target{0, 0, 0};
};

class ViewCamera {
  public:
    enum class Mode { Overhead, Chase };
    enum class Source { Subject, LiveCamera, Player, None };

    Mode mode = Mode::Overhead;
    float height = 34;    // metres above the followed place, at zoom 1
    float back = 15;      // metres behind it, when there is no subject
    float lookAhead = 6;  // a chase camera sits behind its vehicle: look past it
    float lead = 10;      // metres ahead of its subject the overhead view centres on, at zoom 1
    float zoom = 1;       // 0.3 .. 4, from the keys
    // The chase view of a subject, at zoom 1.
    float chaseBack = 7, chaseHeight = 3;
    float chaseLookHeight = 1.2f;
    float chaseRate = 8;          // how quickly the chase view closes on its place, per second
    float chaseClosest = 4;       // metres from the subject the chase eye keeps at least, across the ground
    float headingRate = 10;       // how quickly the view turns with the subject, per second

    // The subject of the next frames; null hands the view back to the cameras.
    // `nearness` scales how far off the view stands: a rider on foot is
    // small, and is seen from nearer than a vehicle.
    void Follow(const GameObject* subject, float nearness = 1);
    // The view for a frame `dt` seconds after the last (0: jump straight into place).
    ViewPose Frame(float dt = 0);
    // From world to clip space for a screen of `aspect` (width over height).
    // The game's world is left-handed (+x is right of +z, as kRight is), so
    // the view is mirrored to keep what is right in the game right on screen.
    static glm::mat4 ViewProjection(const ViewPose& pose, float aspect);
    Source source() const { return source_; }
    void Zoom(float factor);

  private:
    ViewPose Chase(const GameObject& subject, float dt);

    Ref<GameObject> subject_;
    float nearness_ = 1;
    Source source_ = Source::None;
    Vec3 heading_ = kForward;  // kept when the view looks straight down
    Vec3 chaseEye_{0, 0, 0};
    bool chasing_ = false;     // chaseEye_ holds last frame's place
};
