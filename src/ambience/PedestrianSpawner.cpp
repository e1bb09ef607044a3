/*
 * Fills waypoints with pedestrians as they enter the zone, and clears away walkers that leave it.
 * The trigger callbacks keep inTriggerWaypoints up to date, and SpawnInside draws a replacement's
 * place from it. Objects tagged neither "Waypoint" nor "Pedestrian" change nothing.
 */
#include "ambience/PedestrianSpawner.h"

#include <algorithm>

#include "ambience/Pedestrian.h"
#include "ambience/PedestrianSystemManager.h"
#include "ambience/Waypoint.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

void PedestrianSpawner::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag != "Waypoint") return;
    auto* point = other.GetComponent<Waypoint>();
    if (!point) return;
    if (instantiatePediOnEnter) point->Instatiate_Pedestrian();
    inTriggerWaypoints.emplace_back(point);
}

void PedestrianSpawner::OnTriggerExit(Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "Waypoint") {
        auto* point = other.GetComponent<Waypoint>();
        // Entries whose waypoint no longer exists are swept out too.
        std::erase_if(inTriggerWaypoints, [&](const Ref<Waypoint>& w) { return !w || w.get() == point; });
        return;
    }
    if (tag != "Pedestrian" || !destroyPediOnExit) return;
    if (auto* pedestrian = other.GetComponent<Pedestrian>())
        pedestrian->DestroyPedestrian(PedestrianSystemManager::instance);
    if (afterKillSpawnPedi) Invoke("SpawnInside", 1, [this] { SpawnInside(); });
}

void PedestrianSpawner::SpawnInside() {
    // Swept first, because the drawn entry is used without a null check.
    std::erase_if(inTriggerWaypoints, [](const Ref<Waypoint>& w) { return !w; });
    const int index = DrawAllButLast(inTriggerWaypoints.size());
    if (index >= 0) inTriggerWaypoints[index]->Instatiate_Pedestrian();
}
