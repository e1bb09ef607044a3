/*
 * Keeps nodes and lanes in two arrays whose indexes serve as ids, and finds nearest places and
 * shortest routes over them. Both FindPath forms turn their ends into node and cost pairs for
 * Search; the one taking points first projects them onto lanes, then adds the partial stretches at
 * each end. Each change to the graph takes a fresh version number.
 */
#include "platform/roads/RoadGraph.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <queue>
#include <string>

#include "platform/Log.h"

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Points closer than this are one point of the polyline.
constexpr float kSamePoint = 1e-3f;

std::string Describe(const Vec3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}

void AppendPoint(std::vector<Vec3>& points, const Vec3& p) {
    if (points.empty() || glm::distance(points.back(), p) > kSamePoint) points.push_back(p);
}
}  // namespace

// The counter is shared by all graphs, so two graphs changed separately never show the same
// number, while a copy keeps its source's version until it is changed itself.
void RoadGraph::Changed() {
    static std::atomic<uint64_t> lastVersion{0};
    version_ = ++lastVersion;
}

int RoadGraph::AddNode(const Vec3& position) {
    Changed();
    nodes_.push_back({position, {}});
    return static_cast<int>(nodes_.size()) - 1;
}

// Both checks come before Changed, so a refused lane leaves the graph and its version untouched.
int RoadGraph::AddLane(int from, int to) {
    CB_CHECK_OR_RETURN(
        HasNode(from) && HasNode(to) && from != to,
        "Road lane " + std::to_string(from) + " -> " + std::to_string(to) + " ignored: bad nodes", -1);
    const float length = glm::distance(nodes_[from].position, nodes_[to].position);
    // A car on a lane of no length would never get to its end.
    CB_CHECK_OR_RETURN(length > 0,
                       "Road lane " + std::to_string(from) + " -> " + std::to_string(to) +
                           " ignored: its nodes are at the same place",
                       -1);
    Changed();
    lanes_.push_back({from, to, length});
    int id = static_cast<int>(lanes_.size()) - 1;
    nodes_[from].outgoing.push_back(id);
    return id;
}

int RoadGraph::AddStreet(int a, int b) {
    int forward = AddLane(a, b);
    // The way back is tried only after the way out succeeded; the checks are the same in both
    // directions.
    if (forward >= 0) AddLane(b, a);
    return forward;
}

void RoadGraph::Clear() {
    Changed();
    nodes_.clear();
    lanes_.clear();
}

// Looks only through the lanes leaving this lane's end. If several run back, the one added first
// is returned.
int RoadGraph::ReverseLane(int lane) const {
    if (!HasLane(lane)) return -1;
    const RoadLane& l = lanes_[lane];
    for (int id : nodes_[l.to].outgoing)
        if (lanes_[id].to == l.from) return id;
    return -1;
}

Vec3 RoadGraph::PointOnLane(int lane, float t) const {
    const RoadLane& l = lanes_[lane];
    return glm::mix(nodes_[l.from].position, nodes_[l.to].position, t);
}

Vec3 RoadGraph::LaneDirection(int lane) const {
    const RoadLane& l = lanes_[lane];
    if (l.length <= 0) return kForward;
    return (nodes_[l.to].position - nodes_[l.from].position) / l.length;
}

int RoadGraph::NearestNode(const Vec3& point) const {
    int best = -1;
    float bestDistance = kInfinity;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        float d = glm::distance(nodes_[i].position, point);
        // The strict comparison lets the lower id win a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

LanePoint RoadGraph::NearestLane(const Vec3& point) const {
    LanePoint best;
    best.distance = kInfinity;
    for (size_t i = 0; i < lanes_.size(); ++i) {
        const RoadLane& l = lanes_[i];
        Vec3 a = nodes_[l.from].position;
        Vec3 ab = nodes_[l.to].position - a;
        float lengthSquared = glm::dot(ab, ab);
        // Projects the point on the lane and clamps to its ends. For a lane from (0,0,0) to
        // (40,0,0) and the point (10,0,3), t is 400 / 1600 = 0.25 and the distance is 3.
        float t = lengthSquared > 0 ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
        Vec3 onLane = a + ab * t;
        float d = glm::distance(onLane, point);
        if (d < best.distance) best = {static_cast<int>(i), t, onLane, d};
    }
    // With no lanes the result is a plain default, so callers do not see an infinite distance.
    return best.valid() ? best : LanePoint{};
}

RoadPath RoadGraph::FindPath(int fromNode, int toNode) const {
    CB_CHECK_OR_RETURN(HasNode(fromNode) && HasNode(toNode),
                       "No road route: node " + std::to_string(fromNode) + " or " + std::to_string(toNode) +
                           " does not exist",
                       {});
    // With the same node at both ends this gives a path of one point and length 0, which does not
    // count as empty.
    RoadPath path = Search({{fromNode, 0}}, {{toNode, 0}}, nodes_[toNode].position);
    if (path.empty())
        Log::Warning("No road route from node " + std::to_string(fromNode) + " to node " +
                     std::to_string(toNode));
    return path;
}

RoadPath RoadGraph::FindPath(const Vec3& from, const Vec3& to) const {
    LanePoint start = NearestLane(from);
    LanePoint end = NearestLane(to);
    CB_CHECK_OR_RETURN(start.valid() && end.valid(), "No road route: the road graph has no lanes", {});

    // A point on a two-way street can set off, and be reached, along either lane.
    struct Side {
        int lane;
        float t;
    };
    auto sides = [this](const LanePoint& p) {
        std::vector<Side> found{{p.lane, p.t}};
        // The same place measured from the other end: 0.25 along one lane is 0.75 along its
        // reverse.
        if (int reverse = ReverseLane(p.lane); reverse >= 0) found.push_back({reverse, 1 - p.t});
        return found;
    };
    std::vector<Entry> starts, goals;
    // Setting off costs the rest of the lane up to its end node; arriving costs the part from the
    // lane's start node. On a 40 metre two-way street at t 0.25, the starts are 30 metres to one
    // end and 10 to the other.
    for (const Side& s : sides(start))
        starts.push_back({lanes_[s.lane].to, (1 - s.t) * lanes_[s.lane].length});
    for (const Side& s : sides(end)) goals.push_back({lanes_[s.lane].from, s.t * lanes_[s.lane].length});

    RoadPath route = Search(starts, goals, end.point);
    bool found = !route.empty();
    // Search only knows routes through a node, so a trip within one lane is handled here. On a 40
    // metre lane from t 0.25 to 0.75 it is 20 metres direct. If the end lies behind the start, the
    // reverse lane's pair matches instead, when there is one.
    for (const Side& s : sides(start))
        for (const Side& e : sides(end))
            if (s.lane == e.lane && e.t >= s.t) {
                float direct = (e.t - s.t) * lanes_[s.lane].length;
                // The direct way passes no node; its two points are added below.
                if (!found || direct < route.length) route = {{}, {}, direct};
                found = true;
            }
    if (!found) {
        Log::Warning("No road route from " + Describe(from) + " to " + Describe(to));
        return {};
    }
    // Puts the exact end points round the junctions. AppendPoint drops repeats, as when the start
    // lies on the first junction.
    std::vector<Vec3> points;
    AppendPoint(points, start.point);
    for (const Vec3& p : route.points) AppendPoint(points, p);
    AppendPoint(points, end.point);
    route.points = std::move(points);
    return route;
}

// A* from several starts to several goals at once. Each goal entry adds its own last cost, so the
// cheapest combination of start and goal wins.
RoadPath RoadGraph::Search(const std::vector<Entry>& starts, const std::vector<Entry>& goals,
                           const Vec3& goalPoint) const {
    // One extra, virtual node stands for "arrived": every goal entry leads to it.
    const int arrived = static_cast<int>(nodes_.size());
    std::vector<float> cost(nodes_.size() + 1, kInfinity);
    std::vector<int> cameFrom(nodes_.size() + 1, -1);
    std::vector<float> goalCost(nodes_.size(), kInfinity);
    for (const Entry& g : goals) goalCost[g.first] = std::min(goalCost[g.first], g.second);

    using Open = std::pair<float, int>;  // estimated total, node
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    // The straight line to the goal point never exceeds the way still to go, because lane lengths
    // are straight distances too. This is what lets the search stop when the virtual node is first
    // taken from the queue; an estimate that is too high could give a longer route.
    auto estimate = [&](int n) { return n == arrived ? 0.0f : glm::distance(nodes_[n].position, goalPoint); };
    // Records a way to `n` only if it is cheaper than the known one. The queue cannot change an
    // entry in place, so a second one is pushed and the older is skipped when it comes up.
    auto reach = [&](int n, float c, int via) {
        if (c >= cost[n]) return;
        cost[n] = c;
        cameFrom[n] = via;
        open.push({c + estimate(n), n});
    };
    for (const Entry& s : starts) reach(s.first, s.second, -1);

    while (!open.empty()) {
        auto [f, n] = open.top();
        open.pop();
        if (n == arrived) break;
        if (f > cost[n] + estimate(n)) continue;  // a stale entry: n was reached cheaper since
        for (int id : nodes_[n].outgoing) reach(lanes_[id].to, cost[n] + lanes_[id].length, n);
        // Arriving competes in the queue like a lane does, so a goal node reached first does not
        // win if its last stretch is long.
        if (goalCost[n] < kInfinity) reach(arrived, cost[n] + goalCost[n], n);
    }
    if (cost[arrived] == kInfinity) return {};

    RoadPath path;
    path.length = cost[arrived];
    // Starts were recorded with -1, which ends the walk back. The virtual node itself is left out.
    for (int n = cameFrom[arrived]; n >= 0; n = cameFrom[n]) path.nodes.push_back(n);
    std::reverse(path.nodes.begin(), path.nodes.end());
    for (int n : path.nodes) path.points.push_back(nodes_[n].position);
    return path;
}
