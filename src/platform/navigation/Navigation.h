// The navmesh of the scene and the crowd that walks every enabled
// NavMeshAgent over it, once a frame before the components' Update. Agents
// steer around each other and around the obstacles cut into the navmesh.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"

class NavMeshAgent;

class Navigation : public EngineSystem {
  public:
    static constexpr int kMaxAgents = 256;

    static Navigation& Get();
    ~Navigation() override;

    // Takes a baked navmesh tile (see NavMeshBuilder), replacing the one before;
    // enabled agents join the new crowd where they stand.
    bool Load(const std::vector<unsigned char>& tile);
    void Unload();
    bool loaded() const;

    // The navmesh point nearest `point`, within `searchRadius` across and twice that up and down.
    std::optional<Vec3> ClosestPoint(const Vec3& point, float searchRadius = 2.0f) const;
    // The corner points of the shortest walk; empty when either end is off the navmesh.
    std::vector<Vec3> FindPath(const Vec3& from, const Vec3& to) const;
    int agentsInCrowd() const;

    void BeforeUpdate(float dt) override;
    void SceneUnloaded() override;

  private:
    friend class NavMeshAgent;
    Navigation();
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool RequestMove(NavMeshAgent& agent, const Vec3& destination);
    void Halt(NavMeshAgent& agent);
    void Warp(NavMeshAgent& agent, const Vec3& point);
    float RemainingDistance(const NavMeshAgent& agent) const;
    Vec3 Velocity(const NavMeshAgent& agent) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};
