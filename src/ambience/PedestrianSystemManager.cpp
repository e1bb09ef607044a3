/*
 * Supplies walkers to waypoints and edits the waypoint chain. MakePedestrian first looks in kept_
 * for a switched-off walker of the same template, which KeepForReuse put there, and builds a new
 * one otherwise. In AUTO mode Update counts time down and asks a drawn waypoint to spawn; the
 * waypoint then calls back into Get_Pedestrian and MakePedestrian. The chain edits keep the last
 * waypoint linked to the first, so the walk stays a loop.
 */
#include "ambience/PedestrianSystemManager.h"

#include "ambience/Pedestrian.h"
#include "ambience/PedestrianAI_2.h"
#include "ambience/Waypoint.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/physics/Rigidbody.h"

int DrawAllButLast(size_t count) {
    if (count == 0) return -1;
    // One entry needs its own case: the formula below would give the empty range from 0 to 0.
    if (count == 1) return 0;
    // The upper bound is exclusive: with 4 entries this is Range(0, 3), which draws 0, 1 or 2.
    return Random::Range(0, static_cast<int>(count) - 1);
}

void PedestrianSystemManager::Awake() {
    // The first manager to wake keeps the role; a later one does not replace it.
    if (!instance) instance = this;
}

void PedestrianSystemManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    // Kept walkers sit beside the manager, not under it, so they would outlive it unless destroyed
    // here.
    for (const Ref<Pedestrian>& pedestrian : kept_)
        if (pedestrian) GameObject::Destroy(&pedestrian->gameObject());
    kept_.clear();
}

void PedestrianSystemManager::Start() { time = timeDelay; }

std::string PedestrianSystemManager::Get_Pedestrian() {
    if (pedestrians.empty()) {
        if (!noTemplatesLogged_) Log::Warning("Pedestrian manager has no pedestrian templates; nobody walks");
        noTemplatesLogged_ = true;
        return {};
    }
    return pedestrians[Random::Range(0, static_cast<int>(pedestrians.size()))];
}

GameObject* PedestrianSystemManager::pedestrianHolder() const { return gameObject().parent(); }

GameObject* PedestrianSystemManager::MakePedestrian(const std::string& kind, const Vec3& position,
                                                    const Quat& rotation) {
    // Drops walkers destroyed meanwhile, so the loop may use each pointer unchecked.
    std::erase_if(kept_, [](const Ref<Pedestrian>& p) { return !p; });
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        Pedestrian* pedestrian = it->get();
        if (pedestrian->templateName != kind) continue;
        // Erasing invalidates the iterator, which is fine only because this branch always returns.
        kept_.erase(it);
        pedestrian->ReturnToCity();
        GameObject& walker = pedestrian->gameObject();
        // Put in its place while switched off, so the physics world sees it appear there.
        walker.transform().SetPositionAndRotation(position, rotation);
        // A reused body still has the motion of its last walk; a new copy needs no such reset.
        if (auto* body = walker.GetComponent<Rigidbody>()) {
            body->SetVelocity(Vec3(0));
            body->SetAngularVelocity(Vec3(0));
        }
        walker.SetActive(true);
        return &walker;
    }
    GameObject* walker = Templates::Instantiate(kind, pedestrianHolder());
    CB_CHECK_OR_RETURN(walker, "Pedestrian template '" + kind + "' is missing", nullptr);
    walker->transform().SetPositionAndRotation(position, rotation);
    // This name is what lets KeepForReuse accept the walker later and MakePedestrian find it
    // again.
    if (auto* pedestrian = walker->GetComponent<Pedestrian>()) pedestrian->templateName = kind;
    return walker;
}

bool PedestrianSystemManager::KeepForReuse(Pedestrian& pedestrian) {
    if (pedestrian.templateName.empty() || pedestrian.movementType != Pedestrian::WALK) return false;
    if (const auto* ai = pedestrian.GetComponent<PedestrianAI_2>(); ai && (ai->isRunning() || ai->isDead()))
        return false;
    pedestrian.gameObject().SetActive(false);
    kept_.emplace_back(&pedestrian);
    return true;
}

void PedestrianSystemManager::Update() {
    if (spawnType != AUTO) return;
    time -= Time::deltaTime();
    if (time > 0) return;
    // The full delay starts again even if nothing spawns below, and any overshoot is dropped.
    time = timeDelay;
    const int index = DrawAllButLast(waypointObjects.size());
    if (index < 0 || !waypointObjects[index]) {
        if (!noWaypointsLogged_) Log::Warning("Pedestrian manager has no waypoints; no timed pedestrians");
        noWaypointsLogged_ = true;
        return;
    }
    waypointObjects[index]->Instatiate_Pedestrian();
}

void PedestrianSystemManager::GetWaypoints() {
    waypointObjects.clear();
    for (GameObject* child : gameObject().children())
        if (auto* point = child->GetComponent<Waypoint>()) waypointObjects.emplace_back(point);
}

void PedestrianSystemManager::AddWaypoint() {
    GameObject* created = Templates::Instantiate(waypoint, &gameObject());
    CB_CHECK_OR_RETURN(created, "Pedestrian manager has no waypoint template '" + waypoint + "'");
    auto* point = created->GetComponent<Waypoint>();
    if (!point) point = &created->AddComponent<Waypoint>();
    // Taken before the new point is appended, so it is the old end of the chain.
    Waypoint* last = waypointObjects.empty() ? nullptr : waypointObjects.back().get();
    if (last) {
        created->transform().SetPositionAndRotation(last->transform().position() + Vec3(0, 0, 5),
                                                    last->transform().rotation());
        last->nextWaypoint = point;
    }
    created->name = std::to_string(waypointObjects.size() + 1);
    // The first point links to itself. With A and B present, adding C gives A to B to C and back
    // to A.
    point->nextWaypoint = waypointObjects.empty() ? Ref<Waypoint>(point) : waypointObjects.front();
    point->manager = this;
    waypointObjects.emplace_back(point);
}

void PedestrianSystemManager::RemoveLastWaypoint() {
    // At least two points remain after a removal, so back() and front() below are valid.
    if (waypointObjects.size() <= 2) {
        Log::Error("Not allowed to destroy first two waypoints.");
        return;
    }
    if (Waypoint* last = waypointObjects.back().get()) GameObject::Destroy(&last->gameObject());
    waypointObjects.pop_back();
    // Closes the loop again: of four points, the third now leads to the first.
    if (Waypoint* newLast = waypointObjects.back().get()) newLast->nextWaypoint = waypointObjects.front();
}
