// How the autopilot handles the player's vehicles, through the same controls a
// player has: the pedals and wheel of a van or motorbike, steered closed-loop
// along a way of points, and the helicopter's collective, pedals and cyclic.
// Nothing here knows the level; the autopilot says where to go.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/Math.h"

class BikeController;
class CarController;
class GameObject;
class HelicopterFlight;

// Degrees from `forward` to `towards` about the vertical, positive to the right.
float HeadingError(Vec3 forward, Vec3 towards);
float FlatDistance(const Vec3& a, const Vec3& b);

// The pedals and wheel of whichever wheeled vehicle is in use.
struct Wheels {
    CarController* car = nullptr;
    BikeController* bike = nullptr;

    static Wheels Of(GameObject* vehicle);
    explicit operator bool() const { return car || bike; }
    Vec3 position() const;
    Vec3 forward() const;
    float speed() const;         // km/h, whichever way
    float forwardSpeed() const;  // km/h, negative when reversing
    void Set(float throttle, float brake, float steer) const;
};

class RoadDriver {
  public:
    // The gap in metres to something in the way ahead, if anything: the driver
    // slows for it and stops short of it. Nothing is asked when it is empty.
    std::function<std::optional<float>(const Vec3& at, const Vec3& heading)> obstacleAhead;

    // A new way to follow, first point to last; the manoeuvre state starts afresh.
    void Follow(std::vector<Vec3> way);
    const std::vector<Vec3>& way() const { return way_; }

    // One frame of driving: true once within `arriveWithin` of the way's end,
    // where it holds the vehicle on its brakes. `slowAtTheEnd` is for a stop
    // to park at; driving through a pick-up it stays false.
    bool Drive(const Wheels& wheels, float dt, float arriveWithin, bool slowAtTheEnd);
    static void Hold(const Wheels& wheels);

  private:
    float WantedSpeed(const Wheels& wheels, float toEnd, float error, bool slowAtTheEnd) const;
    Vec3 PointAhead(const Vec3& from, float ahead);

    std::vector<Vec3> way_;
    size_t segment_ = 0;
    float backingUp_ = 0;
    float stuckFor_ = 0;
};

// Flies the helicopter at a point: climbs to its height first when far off,
// so it never crosses the roofs low, then turns to it and goes.
class Pilot {
  public:
    // One frame; true once within `within` metres of the target.
    static bool FlyTo(HelicopterFlight& flight, const Vec3& at, const Vec3& forward, const Vec3& target,
                      float within);
    static void Hover(HelicopterFlight& flight);
};
