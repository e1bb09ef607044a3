// One point of a pedestrians' walking loop: a small zone tagged "Waypoint",
// linked to the next point of its loop.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class PedestrianSystemManager;

class Waypoint : public Component {
  public:
    Ref<PedestrianSystemManager> manager;
    Ref<Waypoint> nextWaypoint;

    // The next point of the loop, or null at the end of an open chain.
    GameObject* GetNextWaypoint() const;
    // Puts a pedestrian here, heading for the next point, unless the city is full.
    void Instatiate_Pedestrian();

  private:
    bool noManagerLogged_ = false;
};
