#include "content/AutopilotDriving.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"
#include "player/HelicopterFlight.h"

namespace {
// Aim at the way this far ahead of the nearest point of it, at town speed,
// slower into corners and the end of the way.
constexpr float kLookAhead = 9;
constexpr float kCruiseKmh = 32;
constexpr float kCarefulKmh = 14;
constexpr float kSlowDownDistance = 25;
constexpr float kCornerDegrees = 30;
constexpr float kFullSteerDegrees = 30;
// A way that starts behind, or a wall ahead: back up with the wheel the other
// way, which swings the nose round, then go on.
constexpr float kTurnAroundDegrees = 110;
constexpr float kStuckKmh = 1;
constexpr float kStuckSeconds = 2;
constexpr float kBackUpSeconds = 2.5f;
// Something in the way: stop this far short of it, and start slowing this far out.
constexpr float kStopShort = 4;
constexpr float kBrakeFrom = 20;
// Flight: how close in height before heading off, and how the inputs scale.
constexpr float kClimbFirstMetres = 3;
// Gentler on the motorbike's throttle: at full throttle it lifts its front wheel.
constexpr float kBikeThrottle = 0.5f;
constexpr float kFarMetres = 12;
constexpr float kFullLiftMetres = 3;
constexpr float kFullYawDegrees = 30;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// How far along segment `i` of the way the point nearest `from` lies, 0..1.
float AlongSegment(const std::vector<Vec3>& way, size_t i, const Vec3& from) {
    Vec3 piece = Flat(way[i + 1] - way[i]);
    float length = glm::dot(piece, piece);
    return length > 1e-6f ? std::clamp(glm::dot(Flat(from - way[i]), piece) / length, 0.0f, 1.0f) : 1.0f;
}

float DistanceToSegment(const std::vector<Vec3>& way, size_t i, const Vec3& from) {
    return FlatDistance(from, way[i] + (way[i + 1] - way[i]) * AlongSegment(way, i, from));
}
}  // namespace

float HeadingError(Vec3 forward, Vec3 towards) {
    float have = std::atan2(forward.x, forward.z);
    float want = std::atan2(towards.x, towards.z);
    float error = glm::degrees(want - have);
    while (error > 180) error -= 360;
    while (error < -180) error += 360;
    return error;
}

float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Flat(b - a)); }

Wheels Wheels::Of(GameObject* vehicle) {
    if (!vehicle) return {};
    return {vehicle->GetComponent<CarController>(), vehicle->GetComponent<BikeController>()};
}

Vec3 Wheels::position() const {
    return car ? car->transform().position() : bike ? bike->transform().position() : Vec3(0, 0, 0);
}

Vec3 Wheels::forward() const {
    return car ? car->transform().forward() : bike ? bike->transform().forward() : kForward;
}

float Wheels::speed() const { return car ? car->speed() : bike ? bike->speed() : 0; }

float Wheels::forwardSpeed() const { return car ? car->forwardSpeed() : bike ? bike->forwardSpeed() : 0; }

void Wheels::Set(float throttle, float brake, float steer) const {
    if (car) {
        car->SetThrottle(throttle);
        car->SetBrake(brake);
        car->SetSteer(steer);
    }
    if (bike) {
        bike->SetThrottle(std::min(throttle, kBikeThrottle));
        bike->SetBrake(brake);
        bike->SetSteer(steer);
    }
}

void RoadDriver::Follow(std::vector<Vec3> way) {
    way_ = std::move(way);
    segment_ = 0;
    backingUp_ = 0;
    stuckFor_ = 0;
}

// The way's point `ahead` metres on from the point of it nearest `from`. The
// piece of the way the vehicle is on only moves forward, so a way that comes
// back past itself is still driven in order.
Vec3 RoadDriver::PointAhead(const Vec3& from, float ahead) {
    if (way_.size() < 2) return way_.back();
    while (segment_ + 2 < way_.size() &&
           DistanceToSegment(way_, segment_ + 1, from) <= DistanceToSegment(way_, segment_, from))
        ++segment_;
    float t = AlongSegment(way_, segment_, from);
    Vec3 point = way_[segment_] + (way_[segment_ + 1] - way_[segment_]) * t;
    float left = ahead;
    for (size_t i = segment_; i + 1 < way_.size(); ++i) {
        Vec3 end = way_[i + 1];
        float piece = FlatDistance(point, end);
        if (piece >= left) return point + (end - point) * (left / piece);
        left -= piece;
        point = end;
    }
    return way_.back();
}

void RoadDriver::Hold(const Wheels& wheels) { wheels.Set(0, 1, 0); }

float RoadDriver::WantedSpeed(const Wheels& wheels, float toEnd, float error, bool slowAtTheEnd) const {
    float wanted = (slowAtTheEnd && toEnd < kSlowDownDistance) || std::abs(error) > kCornerDegrees
                       ? kCarefulKmh
                       : kCruiseKmh;
    if (obstacleAhead)
        if (std::optional<float> gap = obstacleAhead(wheels.position(), Flat(wheels.forward())))
            wanted = std::min(wanted, kCruiseKmh * std::clamp((*gap - kStopShort) / kBrakeFrom, 0.0f, 1.0f));
    return wanted;
}

bool RoadDriver::Drive(const Wheels& wheels, float dt, float arriveWithin, bool slowAtTheEnd) {
    if (way_.empty()) {
        Hold(wheels);
        return false;
    }
    Vec3 at = wheels.position();
    float toEnd = FlatDistance(at, way_.back());
    if (toEnd < arriveWithin) {
        Hold(wheels);
        return true;
    }
    float error = HeadingError(Flat(wheels.forward()), Flat(PointAhead(at, kLookAhead) - at));
    if (backingUp_ > 0) {
        backingUp_ -= dt;
        wheels.Set(-0.6f, 0, error > 0 ? -1.0f : 1.0f);
        return false;
    }
    float wanted = WantedSpeed(wheels, toEnd, error, slowAtTheEnd);
    // Held up on purpose is not stuck.
    stuckFor_ = wheels.speed() < kStuckKmh && wanted > kStuckKmh ? stuckFor_ + dt : 0;
    if (std::abs(error) > kTurnAroundDegrees || stuckFor_ > kStuckSeconds) {
        backingUp_ = kBackUpSeconds;
        stuckFor_ = 0;
        return false;
    }
    float steer = std::clamp(error / kFullSteerDegrees, -1.0f, 1.0f);
    float speed = wheels.forwardSpeed();
    if (speed > wanted + 3)
        wheels.Set(0, wanted < 1 ? 1.0f : 0.6f, steer);
    else if (wanted < 1)
        wheels.Set(0, 1, steer);
    else
        wheels.Set(std::clamp((wanted - speed) / 8.0f, 0.15f, 1.0f), 0, steer);
    return false;
}

bool Pilot::FlyTo(HelicopterFlight& flight, const Vec3& at, const Vec3& forward, const Vec3& target,
                  float within) {
    float across = FlatDistance(at, target);
    float below = target.y - at.y;
    if (glm::length(target - at) < within) {
        Hover(flight);
        return true;
    }
    float error = HeadingError(Flat(forward), Flat(target - at));
    flight.liftInput = std::clamp(below / kFullLiftMetres, -1.0f, 1.0f);
    flight.yawInput = std::clamp(error / kFullYawDegrees, -1.0f, 1.0f);
    bool highEnough = std::abs(below) < kClimbFirstMetres || across < kFarMetres;
    flight.forwardInput =
        highEnough && std::abs(error) < kFullYawDegrees ? std::clamp(across / kFarMetres, 0.25f, 1.0f) : 0.0f;
    return false;
}

void Pilot::Hover(HelicopterFlight& flight) {
    flight.liftInput = 0;
    flight.yawInput = 0;
    flight.forwardInput = 0;
}
