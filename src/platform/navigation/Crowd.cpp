#include "platform/navigation/Crowd.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxSearchNodes = 2048;
// A search costs tens of microseconds; a crowd that all set off at once spreads them over steps.
constexpr int kPathSearchesPerStep = 8;
constexpr float kTopologyCheckSeconds = 0.5f;
// Walkers look this many body widths ahead and keep that far apart.
constexpr float kLookRadii = 4;
constexpr float kPathShortcutRadii = 30;
constexpr float kSeparationWeight = 2;
// Corners are found again once the walker has gone this far since, or is this near the next one:
// on a long street the next corner stays where it is, and the search walks every polygon to it.
constexpr float kCornersRefreshDistance = 0.5f;
constexpr float kCornersNearDistance = 1.5f;
// A walker sidesteps someone it would come this much closer than touching within this time.
constexpr float kSidestepHorizonSeconds = 2.5f;
constexpr float kSidestepMargin = 1.3f;
constexpr int kPushIterations = 4;
constexpr float kPushShare = 0.7f;  // of the overlap removed each round, so a pile-up settles smoothly

Vec2 Ground(const Vec3& v) { return {v.x, v.z}; }
Vec3 FromGround(const Vec2& v) { return {v.x, 0, v.y}; }
Vec3 CornerAt(const Crowd::Agent& a, int i) {
    return {a.cornerVerts[i * 3], a.cornerVerts[i * 3 + 1], a.cornerVerts[i * 3 + 2]};
}
float LookRange(const Crowd::Agent& a) { return a.params.radius * kLookRadii; }
// To the right of walking along `direction`: two walkers meeting square on both turn to their
// right, and so apart.
Vec2 RightOf(const Vec2& direction) { return {direction.y, -direction.x}; }
}  // namespace

bool Crowd::Init(int maxAgents, const dtNavMesh* mesh) {
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh, kMaxSearchNodes))) {
        query_.reset();
        return false;
    }
    maxAgents_ = maxAgents;
    agents_ = std::make_unique<Agent[]>(maxAgents);
    for (int i = 0; i < maxAgents; ++i)
        if (!agents_[i].corridor.init(kMaxPathPolygons)) return false;
    live_.reserve(maxAgents);
    groundOf_.assign(maxAgents, Vec2(0));
    grid_ = std::make_unique<NeighbourGrid>(maxAgents);
    pathBuffer_.resize(kMaxPathPolygons);
    return true;
}

int Crowd::Add(const Vec3& position, dtPolyRef ref, const Params& params) {
    for (int i = 0; i < maxAgents_; ++i) {
        Agent& a = agents_[i];
        if (a.active) continue;
        a.active = true;
        a.params = params;
        a.target = Target::None;
        a.targetRef = 0;
        a.position = position;
        a.velocity = a.desired = a.planned = a.push = Vec3(0);
        a.cornerCount = 0;
        a.cornersStale = true;
        a.sinceTopologyCheck = 0;
        a.neighbourCount = 0;
        a.corridor.reset(ref, &position.x);
        live_.push_back(i);
        return i;
    }
    return -1;
}

void Crowd::Remove(int index) {
    agents_[index].active = false;
    live_.erase(std::remove(live_.begin(), live_.end(), index), live_.end());
}

void Crowd::RequestMove(int index, dtPolyRef ref, const Vec3& position) {
    Agent& a = agents_[index];
    a.targetRef = ref;
    a.targetPosition = position;
    a.target = Target::Requested;
}

void Crowd::Halt(int index) {
    Agent& a = agents_[index];
    a.target = Target::None;
    a.targetRef = 0;
    a.cornerCount = 0;
    a.velocity = a.desired = a.planned = Vec3(0);
}

void Crowd::Update(float dt) {
    if (!query_ || dt <= 0) return;
    SearchRequestedPaths();
    ImproveOneCorridor(dt);
    SortIntoGrid();
    const std::span<const int> order = grid_->order();
    for (int i : order) {
        Agent& a = agents_[i];
        FindNeighbours(a, i);
        FindCorners(a);
        Steer(a);
    }
    // Everyone plans against where the others walk now, before anyone changes pace.
    for (int i : order) agents_[i].planned = Sidestep(agents_[i], agents_[i].desired);
    for (int i : order) Integrate(agents_[i], dt);
    for (int round = 0; round < kPushIterations; ++round)
        if (!PushApart()) break;
    for (int i : order) MoveOnNavmesh(agents_[i]);
}

void Crowd::SearchRequestedPaths() {
    const int count = static_cast<int>(live_.size());
    int searched = 0;
    for (int n = 0; n < count && searched < kPathSearchesPerStep; ++n) {
        const int at = (nextPathSearch_ + n) % count;
        Agent& a = agents_[live_[at]];
        if (a.target != Target::Requested) continue;
        ++searched;
        nextPathSearch_ = (at + 1) % count;
        int polygons = 0;
        const dtStatus status =
            query_->findPath(a.corridor.getFirstPoly(), a.targetRef, &a.position.x, &a.targetPosition.x, &filter_,
                             pathBuffer_.data(), &polygons, kMaxPathPolygons);
        if (dtStatusFailed(status) || polygons == 0) {
            a.target = Target::Failed;
            a.corridor.reset(a.corridor.getFirstPoly(), &a.position.x);
            a.cornerCount = 0;
            continue;
        }
        Vec3 end = a.targetPosition;
        // Out of reach: the walk ends at the nearest point of the last polygon it can reach.
        if (pathBuffer_[polygons - 1] != a.targetRef)
            query_->closestPointOnPoly(pathBuffer_[polygons - 1], &a.targetPosition.x, &end.x, nullptr);
        a.corridor.setCorridor(&end.x, pathBuffer_.data(), polygons);
        a.target = Target::Valid;
        a.cornersStale = true;
        a.sinceTopologyCheck = 0;
    }
}

// Pushed off its line, a walker's corridor can wind; one walker a step gets its corridor
// re-searched near it, the one whose turn comes next.
void Crowd::ImproveOneCorridor(float dt) {
    for (int i : live_) agents_[i].sinceTopologyCheck += dt;
    const int count = static_cast<int>(live_.size());
    for (int n = 0; n < count; ++n) {
        const int at = (nextTopologyCheck_ + n) % count;
        Agent& a = agents_[live_[at]];
        if (a.target != Target::Valid || a.sinceTopologyCheck < kTopologyCheckSeconds) continue;
        a.corridor.optimizePathTopology(query_.get(), &filter_);
        a.sinceTopologyCheck = 0;
        a.cornersStale = true;
        nextTopologyCheck_ = (at + 1) % count;
        return;
    }
}

void Crowd::SortIntoGrid() {
    float widest = 0.1f;
    for (int i : live_) {
        groundOf_[i] = Ground(agents_[i].position);
        widest = std::max(widest, LookRange(agents_[i]));
    }
    grid_->Sort(groundOf_, live_, widest);
}

// The nearest few within its look range, nearest first.
void Crowd::FindNeighbours(Agent& a, int self) {
    const Vec2 at = Ground(a.position);
    const float range = LookRange(a);
    float distanceOf[kMaxNeighbours];
    a.neighbourCount = 0;
    grid_->ForEachNear(at, [&](int other) {
        if (other == self) return;
        const Agent& b = agents_[other];
        if (std::abs(b.position.y - a.position.y) >= (a.params.height + b.params.height) * 0.5f) return;
        const Vec2 d = groundOf_[other] - at;
        const float distance = glm::dot(d, d);
        if (distance > range * range) return;
        int slot = a.neighbourCount;
        while (slot > 0 && distanceOf[slot - 1] > distance) {
            if (slot < kMaxNeighbours) {
                distanceOf[slot] = distanceOf[slot - 1];
                a.neighbours[slot] = a.neighbours[slot - 1];
            }
            --slot;
        }
        if (slot >= kMaxNeighbours) return;
        distanceOf[slot] = distance;
        a.neighbours[slot] = other;
        a.neighbourCount = std::min(a.neighbourCount + 1, kMaxNeighbours);
    });
}

void Crowd::FindCorners(Agent& a) {
    if (a.target != Target::Valid && a.target != Target::Requested) return;
    const auto far = [&](const Vec3& p, float distance) {
        const Vec2 d = Ground(p) - Ground(a.position);
        return glm::dot(d, d) > distance * distance;
    };
    if (!a.cornersStale && a.cornerCount > 0 && !far(a.cornersFoundAt, kCornersRefreshDistance) &&
        far(CornerAt(a, 0), kCornersNearDistance))
        return;
    a.cornerCount = a.corridor.findCorners(a.cornerVerts, a.cornerFlags, a.cornerPolys, kMaxCorners,
                                           query_.get(), &filter_);
    a.cornersFoundAt = a.position;
    a.cornersStale = false;
    // A corner beyond the next in plain sight shortens the corridor to it.
    if (a.cornerCount > 0) {
        const Vec3 next = CornerAt(a, std::min(1, a.cornerCount - 1));
        a.corridor.optimizePathVisibility(&next.x, a.params.radius * kPathShortcutRadii, query_.get(), &filter_);
    }
}

void Crowd::Steer(Agent& a) const {
    a.desired = Vec3(0);
    if ((a.target != Target::Valid && a.target != Target::Requested) || a.cornerCount == 0) return;
    // Heads between the next corner and the one after, so it rounds a corner instead of
    // walking up to it and turning on the spot.
    const Vec2 at = Ground(a.position);
    const Vec2 toNext = Ground(CornerAt(a, 0)) - at;
    Vec2 toAfter = Ground(CornerAt(a, std::min(1, a.cornerCount - 1))) - at;
    const float nextDistance = glm::length(toNext), afterDistance = glm::length(toAfter);
    if (afterDistance > 0.001f) toAfter /= afterDistance;
    Vec2 direction = toNext - toAfter * (nextDistance * 0.5f);
    const float length = glm::length(direction);
    if (length < 1e-4f) return;
    direction /= length;
    // Slows over the last two body widths, to stop on its destination.
    float speedScale = 1;
    if (a.cornerFlags[a.cornerCount - 1] & DT_STRAIGHTPATH_END) {
        const float slowDown = a.params.radius * 2;
        const float left = glm::distance(at, Ground(CornerAt(a, a.cornerCount - 1)));
        if (left < slowDown) speedScale = left / slowDown;
    }
    Vec2 velocity = direction * (a.params.maxSpeed * speedScale);

    // Eases away from the walkers near, the closer the harder.
    Vec2 away(0);
    float weights = 0;
    const float range = LookRange(a);
    for (int k = 0; k < a.neighbourCount; ++k) {
        const Vec2 d = at - groundOf_[a.neighbours[k]];
        const float distanceSquared = glm::dot(d, d);
        if (distanceSquared < 1e-5f || distanceSquared > range * range) continue;
        const float distance = std::sqrt(distanceSquared);
        const float share = distance / range;
        away += d * (kSeparationWeight * (1 - share * share) / distance);
        weights += 1;
    }
    if (weights > 1e-4f) {
        velocity += away / weights;
        const float speed = glm::length(velocity);
        if (speed > a.params.maxSpeed) velocity *= a.params.maxSpeed / speed;
    }
    a.desired = FromGround(velocity);
}

// Looks at where each walker near would be if both kept their pace, finds the first one it
// would come too close to, and steers off to one side just enough to clear it in time.
Vec3 Crowd::Sidestep(const Agent& a, const Vec3& wanted) const {
    const Vec2 velocity = Ground(wanted);
    if (a.neighbourCount == 0 || glm::dot(velocity, velocity) < 1e-6f) return wanted;
    float soonest = kSidestepHorizonSeconds;
    Vec2 clearOf(0);
    float clearance = 0;
    for (int k = 0; k < a.neighbourCount; ++k) {
        const Agent& b = agents_[a.neighbours[k]];
        const Vec2 offset = Ground(b.position) - Ground(a.position);
        const Vec2 closing = velocity - Ground(b.velocity);
        const float closingSquared = glm::dot(closing, closing);
        if (closingSquared < 1e-6f) continue;
        const float when = glm::dot(offset, closing) / closingSquared;
        if (when <= 0 || when >= soonest) continue;
        const Vec2 miss = offset - closing * when;  // from it to the other, then
        const float apart = (a.params.radius + b.params.radius) * kSidestepMargin;
        const float missBy = glm::length(miss);
        if (missBy >= apart) continue;
        soonest = when;
        clearance = apart - missBy;
        clearOf = missBy > 1e-3f ? -miss / missBy : RightOf(closing / std::sqrt(closingSquared));
    }
    if (clearance <= 0) return wanted;
    Vec2 steered = velocity + clearOf * (clearance / std::max(soonest, 0.1f));
    const float speed = glm::length(steered);
    if (speed > a.params.maxSpeed) steered *= a.params.maxSpeed / speed;
    return FromGround(steered);
}

void Crowd::Integrate(Agent& a, float dt) {
    Vec3 change = a.planned - a.velocity;
    const float most = a.params.maxAcceleration * dt;
    const float size = glm::length(change);
    if (size > most) change *= most / size;
    a.velocity += change;
    if (glm::dot(a.velocity, a.velocity) > 1e-8f)
        a.position += a.velocity * dt;
    else
        a.velocity = Vec3(0);
}

// One round of pushing every overlapping pair apart; false when nobody overlapped.
bool Crowd::PushApart() {
    bool overlapped = false;
    const std::span<const int> order = grid_->order();
    for (int i : order) {
        Agent& a = agents_[i];
        a.push = Vec3(0);
        float weights = 0;
        for (int k = 0; k < a.neighbourCount; ++k) {
            const Agent& b = agents_[a.neighbours[k]];
            Vec2 d = Ground(a.position) - Ground(b.position);
            const float touching = a.params.radius + b.params.radius;
            const float distanceSquared = glm::dot(d, d);
            if (distanceSquared > touching * touching) continue;
            const float distance = std::sqrt(distanceSquared);
            float share;
            if (distance < 1e-4f) {
                // On top of each other: apart sideways, each its own way.
                const Vec2 walking = Ground(a.desired);
                d = glm::dot(walking, walking) > 1e-6f ? RightOf(walking) : Vec2(i < a.neighbours[k] ? 1 : -1, 0);
                share = 0.01f;
            } else {
                share = (touching - distance) * 0.5f * kPushShare / distance;
            }
            a.push += FromGround(d * share);
            weights += 1;
        }
        if (weights > 0) {
            a.push /= weights;
            overlapped = true;
        }
    }
    for (int i : order) agents_[i].position += agents_[i].push;
    return overlapped;
}

void Crowd::MoveOnNavmesh(Agent& a) {
    const float* was = a.corridor.getPos();
    const Vec3 moved = a.position - Vec3(was[0], was[1], was[2]);
    if (glm::dot(moved, moved) > 1e-12f) {
        a.corridor.movePosition(&a.position.x, query_.get(), &filter_);
        const float* now = a.corridor.getPos();
        a.position = {now[0], now[1], now[2]};
    }
    // Without a destination its corridor is just where it stands.
    if (a.target == Target::None || a.target == Target::Failed)
        a.corridor.reset(a.corridor.getFirstPoly(), &a.position.x);
}
