// The city's pedestrians: their templates, the waypoint chain they walk, and
// how many may be out at once. Pedestrians come from spawner zones that travel
// with the player, or on a timer at random waypoints.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

class Pedestrian;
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
    // A pedestrian made from `kind`, standing at the place given: one kept from before, or a new
    // copy. Null (and a log line) when there is no such template.
    GameObject* MakePedestrian(const std::string& kind, const Vec3& position, const Quat& rotation);
    // Keeps one that left the city, switched off, for the next MakePedestrian of its template:
    // building a figure anew takes the heap every time, and walkers come and go all the while.
    // False for one that cannot come back as new: hurt, dead, or not made here.
    bool KeepForReuse(Pedestrian& pedestrian);

    // Building the chain.
    void GetWaypoints();
    void AddWaypoint();
    void RemoveLastWaypoint();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    std::vector<Ref<Pedestrian>> kept_;
    bool noTemplatesLogged_ = false;
    bool noWaypointsLogged_ = false;
};

// A uniform index in 0 .. count - 2 (0 for a single entry; the last is never
// drawn, as the timed and respawn draws have always done); -1 when empty.
int DrawAllButLast(size_t count);
