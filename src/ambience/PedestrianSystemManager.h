// The city's pedestrians: their templates, the waypoint chain they walk, and
// how many may be out at once. Pedestrians come from spawner zones that travel
// with the player, or on a timer at random waypoints.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

class Waypoint;

class PedestrianSystemManager : public Component {
  public:
    enum SpawnType { SPAWNER = 0, AUTO = 1 };

    SpawnType spawnType = SPAWNER;
    float timeDelay = 3;
    float time = 3;
    std::string waypoint;                 // template of a new waypoint, for building the chain
    std::vector<std::string> pedestrians;  // templates
    int maxSpawnLimit = 3;
    int curPedestiansSpawned = 0;
    std::vector<Ref<Waypoint>> waypointObjects;

    static inline PedestrianSystemManager* instance = nullptr;

    // A pedestrian template drawn at random; empty (and logged once) when there is none.
    std::string Get_Pedestrian();
    bool CanSpawnPedi() const { return curPedestiansSpawned < maxSpawnLimit; }
    // Where new pedestrians are put: beside the manager, not among its waypoints.
    GameObject* pedestrianHolder() const;

    // Building the chain.
    void GetWaypoints();
    void AddWaypoint();
    void RemoveLastWaypoint();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool noTemplatesLogged_ = false;
    bool noWaypointsLogged_ = false;
};

// A uniform index in 0 .. count - 2 (0 for a single entry; the last is never
// drawn, as the timed and respawn draws have always done); -1 when empty.
int DrawAllButLast(size_t count);
