// A zone that travels with the player: waypoints that come inside it get a
// pedestrian, and a pedestrian that walks out of it is replaced a second later
// by one at a waypoint still inside. Its collider must see zones.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

class Waypoint;

class PedestrianSpawner : public Component {
  public:
    bool instantiatePediOnEnter = true;
    bool destroyPediOnExit = true;
    bool afterKillSpawnPedi = true;
    std::vector<Ref<Waypoint>> inTriggerWaypoints;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    void SpawnInside();
};
