/*
 * Keeps one Detour navmesh with its query and crowd, and moves the agents' transforms by what the
 * crowd works out. Load sets up all three and puts the listed agents into the crowd; Unload frees
 * them but leaves the list, so agents wait there for the next Load. An agent's crowdIndex_ ties it
 * to its place in the crowd, with -1 for outside. BeforeUpdate hands sizes and speeds in, steps
 * the crowd, then writes positions back and clears destinations that were reached or had no path.
 */
#include "platform/navigation/Navigation.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/navigation/Crowd.h"
#include "platform/navigation/NavMeshAgent.h"

namespace {
constexpr int kMaxSearchNodes = 2048;
// Also sizes the corner arrays kept on the stack, at three floats a corner.
constexpr int kMaxPathPolygons = 256;
// A wider walker is taken for this wide.
constexpr float kMaxAgentRadius = 2.0f;
// How far off the navmesh a walker or a destination may be and still be snapped onto it.
const Vec3 kSnapExtents{2.0f, 4.0f, 2.0f};
// Below this a walker is standing, and keeps the way it faces.
constexpr float kTurnSpeed = 0.1f;

Vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

// Length of the walk from `from` through the corners in turn: from (0,0,0) by (3,0,0) to (3,0,4)
// it is 3 + 4 = 7. No corners give 0.
float PolylineLength(const Vec3& from, const float* corners, int count) {
    float total = 0;
    Vec3 previous = from;
    for (int i = 0; i < count; ++i) {
        Vec3 corner = ToVec(&corners[i * 3]);
        total += glm::distance(previous, corner);
        previous = corner;
    }
    return total;
}
}  // namespace

// Between calls mesh, query and crowd are either all set or all null, so testing one of them is
// enough.
struct Navigation::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    std::unique_ptr<Crowd> crowd;
    dtQueryFilter filter;
    std::vector<NavMeshAgent*> agents;  // every enabled agent, in the crowd or waiting for a navmesh

    ~Impl() { Free(); }

    // The crowd and the query work on the mesh, so they go before it. Nulling the pointers lets
    // this run again, as it does after a failed Load and in the destructor.
    void Free() {
        crowd.reset();
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
    }

    // Finds the polygon nearest `point` in a box reaching `extents` to each side of it. Detour
    // reports success with a zero ref when the box holds no polygon, so both are tested; `onMesh`
    // is written only on success.
    bool Snap(const Vec3& point, const Vec3& extents, dtPolyRef& ref, Vec3& onMesh) const {
        if (!query) return false;
        float nearest[3];
        ref = 0;
        if (dtStatusFailed(query->findNearestPoly(&point.x, &extents.x, &filter, &ref, nearest)) || ref == 0)
            return false;
        onMesh = ToVec(nearest);
        return true;
    }

    // Brings whatever the game has set into range for the crowd: a radius of 3 becomes 2, a height
    // of 0 becomes 0.1, a negative speed becomes 0.
    static Crowd::Params ParamsOf(const NavMeshAgent& agent) {
        Crowd::Params p;
        p.radius = std::clamp(agent.radius, 0.0f, kMaxAgentRadius);
        p.height = std::max(agent.height, 0.1f);
        p.maxAcceleration = std::max(agent.acceleration, 0.0f);
        p.maxSpeed = std::max(agent.speed, 0.0f);
        return p;
    }

    // Expects an agent outside the crowd. Without a crowd it does nothing and Load tries again
    // later; when snapping or adding fails, crowdIndex_ stays -1 and the agent remains listed.
    void Join(NavMeshAgent& agent) {
        if (!crowd) return;
        dtPolyRef ref;
        Vec3 position;
        if (!Snap(agent.transform().position(), kSnapExtents, ref, position)) {
            Log::Warning("NavMeshAgent '" + agent.gameObject().name +
                         "' is not near the navmesh; it stays put");
            return;
        }
        int index = crowd->Add(position, ref, ParamsOf(agent));
        CB_CHECK_OR_RETURN(index >= 0, "NavMeshAgent '" + agent.gameObject().name +
                                           "' left out: the crowd holds " + std::to_string(kMaxAgents) +
                                           " agents at most");
        agent.crowdIndex_ = index;
        // The transform moves to the snapped point too, so object and crowd agree before the first
        // step.
        agent.transform().SetPosition(position);
    }

    void Leave(NavMeshAgent& agent) {
        if (crowd && agent.crowdIndex_ >= 0) crowd->Remove(agent.crowdIndex_);
        agent.crowdIndex_ = -1;
    }

    // There once the straight path left ends at the destination within the stopping distance.
    static bool Arrived(const Crowd::Agent& a, float stoppingDistance) {
        if (a.target != Crowd::Target::Valid) return false;
        if (a.cornerCount == 0) return true;  // the corridor drops corners it is already standing on
        // The crowd's corners may stop short of the destination; unless the last one is flagged as
        // the end, their length says nothing about arrival.
        if (!(a.cornerFlags[a.cornerCount - 1] & DT_STRAIGHTPATH_END)) return false;
        return PolylineLength(a.position, a.cornerVerts, a.cornerCount) <= stoppingDistance;
    }

    void Place(NavMeshAgent& agent, const Crowd::Agent& a) {
        Transform& t = agent.transform();
        t.SetPosition(a.position);
        // Height is left out so that a walker on a slope stays upright. The speed test also keeps
        // a zero vector away from normalize.
        Vec3 flat(a.velocity.x, 0, a.velocity.z);
        if (agent.updateRotation && glm::length(flat) > kTurnSpeed)
            t.SetRotation(glm::quatLookAtLH(glm::normalize(flat), kUp));
    }
};

Navigation& Navigation::Get() {
    static Navigation navigation;
    return navigation;
}

Navigation::Navigation() : impl_(std::make_unique<Impl>()) { Engine::Get().AddSystem(this); }

Navigation::~Navigation() { Engine::Get().RemoveSystem(this); }

// The old navmesh goes first, so a failed load leaves none at all. Each later failure frees
// whatever was already made.
bool Navigation::Load(const std::vector<unsigned char>& tile) {
    Unload();
    CB_CHECK_OR_RETURN(!tile.empty(), "Navmesh not loaded: the tile is empty", false);
    // The navmesh frees its tile itself, so the tile goes into memory of its allocator.
    auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    CB_CHECK_OR_RETURN(data, "Navmesh not loaded: out of memory", false);
    std::memcpy(data, tile.data(), tile.size());
    Impl& n = *impl_;
    n.mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the buffer once it has taken the tile, and frees it
    // along with itself.
    if (!n.mesh || dtStatusFailed(n.mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        if (!n.mesh) dtFree(data);
        n.Free();
        Log::Error("Navmesh not loaded: the tile is not a navmesh");
        return false;
    }
    n.query = dtAllocNavMeshQuery();
    n.crowd = std::make_unique<Crowd>();
    if (!n.query || dtStatusFailed(n.query->init(n.mesh, kMaxSearchNodes)) || !n.crowd->Init(kMaxAgents, n.mesh)) {
        n.Free();
        Log::Error("Navmesh not loaded: the crowd could not start");
        return false;
    }
    // Agents enabled before there was a navmesh, or kept from the last scene, get their place
    // here.
    for (NavMeshAgent* agent : n.agents) n.Join(*agent);
    return true;
}

void Navigation::Unload() {
    // Indices and destinations belong to the crowd and navmesh about to go. The whole crowd is
    // dropped, so agents need not be removed one by one.
    for (NavMeshAgent* agent : impl_->agents) {
        agent->crowdIndex_ = -1;
        agent->destination_.reset();
    }
    impl_->Free();
}

bool Navigation::loaded() const { return impl_->mesh != nullptr; }

std::optional<Vec3> Navigation::ClosestPoint(const Vec3& point, float searchRadius) const {
    dtPolyRef ref;
    Vec3 onMesh;
    // Extents reach to each side: a radius of 2 looks 2 across and 4 up and down, the same box as
    // kSnapExtents.
    Vec3 extents(searchRadius, searchRadius * 2, searchRadius);
    if (!impl_->Snap(point, extents, ref, onMesh)) return std::nullopt;
    return onMesh;
}

// Works in two stages: findPath gives the polygons to cross, then findStraightPath pulls a line
// through them and returns its corners. When the destination cannot be reached, Detour still
// succeeds with a path to the polygon nearest it, so the last point may lie short of `to`.
std::vector<Vec3> Navigation::FindPath(const Vec3& from, const Vec3& to) const {
    const Impl& n = *impl_;
    dtPolyRef startRef, endRef;
    Vec3 start, end;
    if (!n.Snap(from, kSnapExtents, startRef, start) || !n.Snap(to, kSnapExtents, endRef, end)) return {};
    dtPolyRef polygons[kMaxPathPolygons];
    int polygonCount = 0;
    if (dtStatusFailed(n.query->findPath(startRef, endRef, &start.x, &end.x, &n.filter, polygons,
                                         &polygonCount, kMaxPathPolygons)) ||
        polygonCount == 0)
        return {};
    float corners[kMaxPathPolygons * 3];
    int cornerCount = 0;
    n.query->findStraightPath(&start.x, &end.x, polygons, polygonCount, corners, nullptr, nullptr,
                              &cornerCount, kMaxPathPolygons);
    std::vector<Vec3> points;
    for (int i = 0; i < cornerCount; ++i) points.push_back(ToVec(&corners[i * 3]));
    return points;
}

int Navigation::agentsInCrowd() const {
    return static_cast<int>(std::count_if(impl_->agents.begin(), impl_->agents.end(),
                                          [](const NavMeshAgent* a) { return a->crowdIndex_ >= 0; }));
}

void Navigation::BeforeUpdate(float dt) {
    Impl& n = *impl_;
    // A paused game, with dt 0, leaves agents and their destinations untouched.
    if (!n.crowd || dt <= 0) return;
    // Speed and size may change any time from the game; the crowd reads them here.
    for (NavMeshAgent* agent : n.agents)
        if (agent->crowdIndex_ >= 0) n.crowd->SetParams(agent->crowdIndex_, Impl::ParamsOf(*agent));
    n.crowd->Update(dt);
    for (NavMeshAgent* agent : n.agents) {
        if (agent->crowdIndex_ < 0) continue;
        const Crowd::Agent& a = n.crowd->agent(agent->crowdIndex_);
        n.Place(*agent, a);
        // A stopped agent is still placed, but keeps its destination and is not judged as arrived
        // or failed.
        if (!agent->destination_ || agent->stopped_) continue;
        if (a.target == Crowd::Target::Failed) {
            Log::Warning("NavMeshAgent '" + agent->gameObject().name + "' found no path to its destination");
            agent->destination_.reset();
        } else if (Impl::Arrived(a, std::max(agent->stoppingDistance, 0.01f))) {
            // The destination is cleared before halting, so RemainingDistance reads 0 from here
            // on. The 0.01 floor lets an agent with a stopping distance of 0 arrive despite
            // rounding.
            agent->destination_.reset();
            Halt(*agent);
        }
    }
}

// The navmesh belongs to the scene. Agents kept across the load stay listed
// and join the next scene's navmesh when it is built.
void Navigation::SceneUnloaded() { Unload(); }

void Navigation::Register(NavMeshAgent& agent) {
    impl_->agents.push_back(&agent);
    impl_->Join(agent);
}

// Must run before the agent is destroyed: Load, Unload and BeforeUpdate follow the listed
// pointers.
void Navigation::Unregister(NavMeshAgent& agent) {
    impl_->Leave(agent);
    auto& agents = impl_->agents;
    agents.erase(std::remove(agents.begin(), agents.end(), &agent), agents.end());
}

// False leaves an earlier destination as it was. The snapped point is stored, not the one asked
// for, so distances are measured to a place the agent can stand on.
bool Navigation::RequestMove(NavMeshAgent& agent, const Vec3& destination) {
    Impl& n = *impl_;
    const std::string name = agent.gameObject().name;
    CB_CHECK_OR_RETURN(agent.crowdIndex_ >= 0,
                       "NavMeshAgent '" + name + "' is not on a navmesh; it cannot walk", false);
    dtPolyRef ref;
    Vec3 onMesh;
    CB_CHECK_OR_RETURN(n.Snap(destination, kSnapExtents, ref, onMesh),
                       "NavMeshAgent '" + name + "': destination is not near the navmesh", false);
    agent.destination_ = onMesh;
    // While stopped, the destination is only remembered; the crowd is not asked to move.
    if (agent.stopped_) return true;
    n.crowd->RequestMove(agent.crowdIndex_, ref, onMesh);
    return true;
}

void Navigation::Halt(NavMeshAgent& agent) {
    Impl& n = *impl_;
    if (!n.crowd || agent.crowdIndex_ < 0) return;
    n.crowd->Halt(agent.crowdIndex_);
}

// Leaves and joins again, so the agent gets a fresh place in the crowd and loses its destination.
// If `point` is too far from the navmesh, the agent stands there outside the crowd.
void Navigation::Warp(NavMeshAgent& agent, const Vec3& point) {
    Impl& n = *impl_;
    CB_CHECK_OR_RETURN(n.crowd,
                       "NavMeshAgent '" + agent.gameObject().name + "' not warped: there is no navmesh");
    n.Leave(agent);
    agent.destination_.reset();
    agent.transform().SetPosition(point);
    n.Join(agent);
}

float Navigation::RemainingDistance(const NavMeshAgent& agent) const {
    const Impl& n = *impl_;
    if (!agent.destination_ || !n.crowd || agent.crowdIndex_ < 0) return 0;
    const Crowd::Agent& a = n.crowd->agent(agent.crowdIndex_);
    const Vec3& position = a.position;
    // While the path is still being searched for, the straight line is the best guess.
    if (a.target != Crowd::Target::Valid || a.corridor.getPathCount() == 0)
        return glm::distance(position, *agent.destination_);
    // The path is straightened afresh over the whole corridor, since the crowd's own corners may
    // cover only the stretch just ahead.
    float corners[kMaxPathPolygons * 3];
    int count = 0;
    n.query->findStraightPath(&position.x, a.corridor.getTarget(), a.corridor.getPath(), a.corridor.getPathCount(),
                              corners, nullptr, nullptr, &count, kMaxPathPolygons);
    return PolylineLength(position, corners, count);
}

Vec3 Navigation::Velocity(const NavMeshAgent& agent) const {
    if (!impl_->crowd || agent.crowdIndex_ < 0) return {0, 0, 0};
    return impl_->crowd->agent(agent.crowdIndex_).velocity;
}
