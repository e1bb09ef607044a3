// Walks its object over the navmesh to a destination, steered by the
// Navigation crowd. It is in the crowd while enabled.
#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"

class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;         // metres per second at most
    float acceleration = 8.0f;  // metres per second squared
    float radius = 0.4f;
    float height = 2.0f;
    float stoppingDistance = 0.1f;  // this close to the destination counts as there
    bool updateRotation = true;     // turn the object to face where it walks

    // False, with a log line, when there is no navmesh or the point is not near it.
    bool SetDestination(const Vec3& point);
    std::optional<Vec3> destination() const { return destination_; }
    // A stopped agent halts at once and keeps its destination; Resume walks on to it.
    void Stop();
    void Resume();
    bool isStopped() const { return stopped_; }
    // Has a destination it has not reached yet.
    bool hasPath() const { return destination_.has_value(); }
    // Along the path, metres; 0 without one.
    float remainingDistance() const;
    Vec3 velocity() const;
    // Puts the agent somewhere else on the navmesh without walking there; drops its destination.
    bool Warp(const Vec3& point);

    bool inCrowd() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Navigation;
    int crowdIndex_ = -1;
    std::optional<Vec3> destination_;
    bool stopped_ = false;
};
