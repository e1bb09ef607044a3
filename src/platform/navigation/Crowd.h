// The walkers on one navmesh and their step: each follows its own corridor of
// polygons to its destination, steers for the next corner, sidesteps anyone
// it would walk into and is pushed out of anyone it touches. Walkers live in
// one flat array and the step visits them in the order the neighbour grid
// sorted them, so its cost per walker stays flat as the crowd grows.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/navigation/NeighbourGrid.h"

class Crowd {
  public:
    static constexpr int kMaxCorners = 4;
    static constexpr int kMaxNeighbours = 6;

    enum class Target { None, Requested, Valid, Failed };

    struct Params {
        float radius = 0.4f;
        float height = 2.0f;
        float maxSpeed = 3.5f;
        float maxAcceleration = 8.0f;
    };

    struct Agent {
        bool active = false;
        Params params;
        Target target = Target::None;
        dtPolyRef targetRef = 0;
        Vec3 targetPosition{0};
        Vec3 position{0};
        Vec3 velocity{0};
        Vec3 desired{0};  // where it would walk with nobody about
        Vec3 planned{0};  // the desired velocity after stepping round the walkers near
        Vec3 push{0};     // out of the walkers it overlaps, this round
        // The next corners of its way and where it stood when they were found.
        float cornerVerts[kMaxCorners * 3] = {};
        unsigned char cornerFlags[kMaxCorners] = {};
        dtPolyRef cornerPolys[kMaxCorners] = {};
        int cornerCount = 0;
        Vec3 cornersFoundAt{0};
        bool cornersStale = true;
        float sinceTopologyCheck = 0;
        int neighbours[kMaxNeighbours] = {};
        int neighbourCount = 0;
        dtPathCorridor corridor;
    };

    // False when the query cannot start on `mesh`.
    bool Init(int maxAgents, const dtNavMesh* mesh);

    // The slot of a new walker at `position` on polygon `ref`; -1 when the crowd is full.
    int Add(const Vec3& position, dtPolyRef ref, const Params& params);
    void Remove(int index);
    void SetParams(int index, const Params& params) { agents_[index].params = params; }
    // The way is searched for in a coming step; until then the walker keeps to its last one.
    void RequestMove(int index, dtPolyRef ref, const Vec3& position);
    // Stands still where it is, with no destination.
    void Halt(int index);

    const Agent& agent(int index) const { return agents_[index]; }

    void Update(float dt);

  private:
    void SearchRequestedPaths();
    void ImproveOneCorridor(float dt);
    void SortIntoGrid();
    void FindNeighbours(Agent& a, int self);
    void FindCorners(Agent& a);
    void Steer(Agent& a) const;
    Vec3 Sidestep(const Agent& a, const Vec3& wanted) const;
    static void Integrate(Agent& a, float dt);
    bool PushApart();
    void MoveOnNavmesh(Agent& a);

    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_{nullptr, dtFreeNavMeshQuery};
    dtQueryFilter filter_;
    std::unique_ptr<Agent[]> agents_;
    int maxAgents_ = 0;
    std::vector<int> live_;        // slots in use
    std::vector<Vec2> groundOf_;   // each slot's place on the ground, for the grid
    std::unique_ptr<NeighbourGrid> grid_;
    std::vector<dtPolyRef> pathBuffer_;
    // Where in live_ the next path search and corridor check start, so every walker gets its turn.
    int nextPathSearch_ = 0;
    int nextTopologyCheck_ = 0;
};
