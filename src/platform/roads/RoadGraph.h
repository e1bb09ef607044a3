// The city's streets as a directed graph: nodes are junctions and bends, lanes
// are one-way connections between them. Traffic drives the lanes, and the
// minimap route is the shortest way along them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Math.h"

struct RoadNode {
    Vec3 position;
    std::vector<int> outgoing;  // lane ids starting here
};

struct RoadLane {
    int from = -1;
    int to = -1;
    float length = 0;
};

// Where a point lies closest to a lane: `t` runs from 0 at the lane's start to 1 at its end.
struct LanePoint {
    int lane = -1;
    float t = 0;
    Vec3 point{0, 0, 0};
    float distance = 0;
    bool valid() const { return lane >= 0; }
};

struct RoadPath {
    std::vector<int> nodes;
    std::vector<Vec3> points;  // the way to drive, first point to last
    float length = 0;
    bool empty() const { return points.empty(); }
};

class RoadGraph {
  public:
    int AddNode(const Vec3& position);
    // A one-way lane; its length is the straight distance. -1 (and a log line) for bad nodes.
    int AddLane(int from, int to);
    // A two-way street: one lane each way. Returns the lane from `a` to `b`.
    int AddStreet(int a, int b);
    void Clear();

    // New at every node or lane added and at every clearing, of this graph or any
    // other: two graphs of one version are copies of each other.
    uint64_t version() const { return version_; }
    size_t nodeCount() const { return nodes_.size(); }
    size_t laneCount() const { return lanes_.size(); }
    const RoadNode& node(int id) const { return nodes_[id]; }
    const RoadLane& lane(int id) const { return lanes_[id]; }
    bool HasNode(int id) const { return id >= 0 && static_cast<size_t>(id) < nodes_.size(); }
    bool HasLane(int id) const { return id >= 0 && static_cast<size_t>(id) < lanes_.size(); }
    // The lane running the other way between the same nodes, or -1.
    int ReverseLane(int lane) const;
    Vec3 PointOnLane(int lane, float t) const;
    Vec3 LaneDirection(int lane) const;

    // -1 when the graph is empty.
    int NearestNode(const Vec3& point) const;
    LanePoint NearestLane(const Vec3& point) const;

    // Shortest way along the lanes (A*). Unreachable or bad ids: an empty path and a log line.
    RoadPath FindPath(int fromNode, int toNode) const;
    // From the road point nearest `from` to the road point nearest `to`, entering and
    // leaving the street in whichever direction its lanes allow.
    RoadPath FindPath(const Vec3& from, const Vec3& to) const;

  private:
    using Entry = std::pair<int, float>;  // node, cost between it and the outside point
    RoadPath Search(const std::vector<Entry>& starts, const std::vector<Entry>& goals,
                    const Vec3& goalPoint) const;

    void Changed();

    std::vector<RoadNode> nodes_;
    std::vector<RoadLane> lanes_;
    uint64_t version_ = 0;
};
