/*
 * Spawns a walker at this point and sends it towards the next one, within the limit of the manager
 * it finds.
 */
#include "ambience/Waypoint.h"

#include "ambience/Pedestrian.h"
#include "ambience/PedestrianSystemManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

GameObject* Waypoint::GetNextWaypoint() const {
    return nextWaypoint ? &nextWaypoint->gameObject() : nullptr;
}

void Waypoint::Instatiate_Pedestrian() {
    // A waypoint placed by hand may not name its manager: the city's own serves.
    PedestrianSystemManager* city = manager ? manager.get() : PedestrianSystemManager::instance;
    if (!city) {
        if (!noManagerLogged_) Log::Warning("Waypoint '" + gameObject().name + "' has no pedestrian manager");
        noManagerLogged_ = true;
        return;
    }
    if (city->curPedestiansSpawned >= city->maxSpawnLimit) {
        Log::Info("FULL");
        return;
    }
    const std::string kind = city->Get_Pedestrian();
    // Get_Pedestrian has already logged the lack of templates.
    if (kind.empty()) return;
    GameObject* walker = city->MakePedestrian(kind, transform().position(), transform().rotation());
    if (!walker) return;
    // Set for reused walkers too, replacing the target of their last walk.
    if (auto* pedestrian = walker->GetComponent<Pedestrian>()) pedestrian->target = GetNextWaypoint();
    // Counted only once a walker exists, so a failed attempt uses up no place under maxSpawnLimit.
    city->curPedestiansSpawned += 1;
}
