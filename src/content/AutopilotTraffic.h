// What the autopilot's driver must not run into: traffic moving through its
// path ahead or queueing in its lane, and people on foot there. A car standing
// across its way waits for the player's vehicle (traffic brakes for it), so the
// driver goes on; but one standing in a junction squarely ahead is waited for
// (it goes once the traffic's patience runs out), as nosing into it wedges both.
#pragma once

#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

class GameObject;
class TrafficSystem;

// The same way moved `offset` metres to its right, as traffic drives: a way
// along the streets' centre lines becomes one in the right-hand lane.
std::vector<Vec3> KeepRight(const std::vector<Vec3>& way, float offset);

class TrafficWatch {
  public:
    // The traffic of the scene under `sceneRoot` and its "Pedestrians", found once.
    explicit TrafficWatch(GameObject& sceneRoot);
    // Metres from the front of a vehicle at `at` heading `heading` to the
    // nearest of them in its lane, up to a few tens of metres; nothing when clear.
    std::optional<float> GapAhead(const Vec3& at, const Vec3& heading) const;

  private:
    Ref<TrafficSystem> traffic_;
    Ref<GameObject> pedestrians_;
};
