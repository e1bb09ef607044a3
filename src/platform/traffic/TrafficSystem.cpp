#include "platform/traffic/TrafficSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kOpenRoad = std::numeric_limits<float>::infinity();
constexpr int kSpawnAttemptsPerStep = 30;
// The ray starts just clear of the front bumper, so it never meets the car itself.
constexpr float kRayClearance = 0.05f;
// Less room than this is none: the car stands instead of creeping up by rounding errors.
constexpr float kNoRoom = 1e-3f;
constexpr float kGroundClearance = 0.15f;
// The side rays run just inside the car's width, so a car beside it in the next lane is not met.
constexpr float kRayInset = 0.1f;
constexpr int kCurveSamples = 8;

Vec3 RightOf(const Vec3& direction) { return glm::normalize(Vec3(direction.z, 0, -direction.x)); }
}  // namespace

void TrafficSystem::SetPlayerReference(Transform* reference) {
    reference_ = reference ? &reference->gameObject() : nullptr;
}

std::vector<TrafficCar*> TrafficSystem::cars() const {
    std::vector<TrafficCar*> driving;
    for (const Car& car : cars_)
        if (car.driving()) driving.push_back(car.record);
    return driving;
}

void TrafficSystem::CarSwitched(const TrafficCar& record) {
    Car& car = cars_[record.entry_];
    car.onRoad = record.gameObject().activeSelf();
    drivingChanged_ = true;
}

void TrafficSystem::CarLost(const TrafficCar& record) {
    cars_[record.entry_].record = nullptr;
    carsLost_ = true;
}

void TrafficSystem::OnEnable() { ReadCars(); }

void TrafficSystem::ReadCars() {
    for (Car& car : cars_)
        if (car.record) {
            car.onRoad = car.object->activeSelf();
            car.position = car.object->transform().position();
        }
    placedFrom_ = transform().version();
}

void TrafficSystem::DropLostCars() {
    carsLost_ = false;
    std::erase_if(cars_, [](const Car& car) { return !car.record; });
    for (size_t i = 0; i < cars_.size(); ++i) cars_[i].record->entry_ = i;
    carObjectsStale_ = true;
}

void TrafficSystem::NoteWherePut(Car& car) { car.position = car.object->transform().position(); }

void TrafficSystem::ListDriving() {
    drivingChanged_ = false;
    driving_.clear();
    for (size_t i = 0; i < cars_.size(); ++i)
        if (cars_[i].driving()) driving_.push_back(i);
}

void TrafficSystem::IndexCars() {
    ListDriving();
    if (onLane_.laneCount() != graph().laneCount()) onLane_.Reset(graph().laneCount());
    onLane_.Clear();
    holders_.assign(graph().nodeCount(), nullptr);
    for (size_t i : driving_) {
        const Car& car = cars_[i];
        if (graph().HasLane(car.lane)) onLane_.Add(car.lane, *car.record, car.distance);
        if (graph().HasNode(car.heldJunction)) holders_[car.heldJunction] = car.record;
    }
}

void TrafficSystem::FindObstacles() {
    if (driving_.empty()) return;
    // Every car's rays start within this of where it stands, on the straight or in a turn.
    const float reach = carSize.z + carSize.x + lookAhead + junctionRadius;
    Vec3 min = cars_[driving_.front()].position, max = min;
    for (size_t i : driving_) {
        min = glm::min(min, cars_[i].position);
        max = glm::max(max, cars_[i].position);
    }
    min -= Vec3(reach);
    max += Vec3(reach);
    // The rays pass over the cars' own colliders, looked up among the cars sorted: a parked car is
    // out of the physics world, so the list need change only when a car is made or lost.
    if (carObjectsStale_) {
        carObjects_.clear();
        for (const Car& car : cars_) carObjects_.push_back(car.object);
        std::sort(carObjects_.begin(), carObjects_.end());
        carObjectsStale_ = false;
    }
    const float cellSize = std::max(lookAhead, 1.0f);
    FindFixedObstacles(min, max, cellSize);
    Physics::BodySolidsInBox(min, max, obstacleMask, carObjects_, solids_);
    movingObstacles_.Build(solids_, min, max, cellSize);
    bodies_.clear();
    for (const SolidBounds& s : solids_)
        if (s.pushed) bodies_.push_back(s);
}

void TrafficSystem::FindFixedObstacles(const Vec3& min, const Vec3& max, float cellSize) {
    const uint64_t version = Physics::FixedSolidsVersion();
    if (fixedFor_.found && fixedFor_.version == version && fixedFor_.cellSize == cellSize &&
        glm::all(glm::lessThanEqual(fixedFor_.min, min)) && glm::all(glm::greaterThanEqual(fixedFor_.max, max)))
        return;
    // Room round the cars, so the area can follow them a good while before the city is asked again.
    const Vec3 size = max - min;
    const Vec3 margin(std::max(size.x, size.z) / 8 + lookAhead);
    fixedFor_ = {true, version, cellSize, min - margin, max + margin};
    // Every layer: a fixed collider put on another layer leaves the version as it is, and the rays,
    // which do look at the layers, decide what a box filed here stands for.
    Physics::FixedSolidsInBox(fixedFor_.min, fixedFor_.max, LayerMask::kEverything, solids_);
    // A car made from a template may carry colliders that cannot be part of its body.
    std::erase_if(solids_, [&](const SolidBounds& s) {
        return std::binary_search(carObjects_.begin(), carObjects_.end(), s.object);
    });
    fixedObstacles_.Build(solids_, fixedFor_.min, fixedFor_.max, cellSize);
}

void TrafficSystem::MoveToLane(Car& car, int lane) {
    if (graph().HasLane(car.lane) && static_cast<size_t>(car.lane) < onLane_.laneCount())
        onLane_.Remove(car.lane, *car.record);
    car.lane = lane;
    if (graph().HasLane(lane) && static_cast<size_t>(lane) < onLane_.laneCount())
        onLane_.Add(lane, *car.record, car.distance);
}

void TrafficSystem::NoteDistance(const Car& car) {
    if (!graph().HasLane(car.lane) || static_cast<size_t>(car.lane) >= onLane_.laneCount()) return;
    onLane_.SetDistance(car.lane, *car.record, car.distance);
}

void TrafficSystem::Hold(Car& car, int junction) {
    if (graph().HasNode(car.heldJunction) && static_cast<size_t>(car.heldJunction) < holders_.size() &&
        holders_[car.heldJunction] == car.record)
        holders_[car.heldJunction] = nullptr;
    car.heldJunction = junction;
    if (graph().HasNode(junction) && static_cast<size_t>(junction) < holders_.size())
        holders_[junction] = car.record;
}

Vec3 TrafficSystem::LanePosition(int lane, float distance) const {
    const RoadLane& l = graph().lane(lane);
    float t = l.length > 0 ? distance / l.length : 0;
    return graph().PointOnLane(lane, t) + RightOf(graph().LaneDirection(lane)) * laneOffset;
}

float TrafficSystem::TurnLength(int lane) const {
    return std::min(junctionRadius, graph().lane(lane).length / 2);
}

TrafficSystem::Pose TrafficSystem::PoseOf(const TrafficCar& car) const { return PoseAt(StateOf(car)); }

TrafficSystem::Pose TrafficSystem::PoseAt(const TrafficCar::State& car) const {
    const RoadLane& lane = graph().lane(car.lane);
    const Pose straight{LanePosition(car.lane, car.distance), graph().LaneDirection(car.lane)};
    int from = -1, into = -1;
    float along = 0;  // metres into the turn
    if (car.nextLane >= 0 && car.distance > lane.length - TurnLength(car.lane)) {
        from = car.lane;
        into = car.nextLane;
        along = car.distance - (lane.length - TurnLength(car.lane));
    } else if (graph().HasLane(car.previousLane) && car.distance < TurnLength(car.lane)) {
        from = car.previousLane;
        into = car.lane;
        along = TurnLength(from) + car.distance;
    } else {
        return straight;
    }
    // A quadratic curve from where the first lane's turn begins to where the
    // next lane's straight starts, pulled towards the corner where the two lanes' lines cross.
    const float fromTurn = TurnLength(from), intoTurn = TurnLength(into);
    const Vec3 start = LanePosition(from, graph().lane(from).length - fromTurn);
    const Vec3 end = LanePosition(into, intoTurn);
    const Vec3 a = graph().LaneDirection(from), b = graph().LaneDirection(into);
    Vec3 corner = (start + end) * 0.5f;
    const float cross = a.x * b.z - a.z * b.x;
    if (std::abs(cross) > 1e-3f) {
        const Vec3 gap = end - start;
        const float s = (gap.x * b.z - gap.z * b.x) / cross;
        corner = start + a * s;
    }
    auto at = [&](float t) { return start * ((1 - t) * (1 - t)) + corner * (2 * (1 - t) * t) + end * (t * t); };
    // The car moves along the curve at an even pace: the share of the turn
    // behind it is the share of the curve's length, not of its parameter.
    std::array<float, kCurveSamples + 1> lengths{};
    for (int i = 1; i <= kCurveSamples; ++i)
        lengths[i] = lengths[i - 1] + glm::distance(at((i - 1) / float(kCurveSamples)), at(i / float(kCurveSamples)));
    const float goal = std::clamp(along / (fromTurn + intoTurn), 0.0f, 1.0f) * lengths[kCurveSamples];
    int piece = 1;
    while (piece < kCurveSamples && lengths[piece] < goal) ++piece;
    const float pieceLength = lengths[piece] - lengths[piece - 1];
    const float within = pieceLength > 1e-6f ? (goal - lengths[piece - 1]) / pieceLength : 0;
    const float t = (piece - 1 + within) / kCurveSamples;
    const Vec3 position = at(t);
    const Vec3 tangent = (corner - start) * (2 * (1 - t)) + (end - corner) * (2 * t);
    const float length = glm::length(tangent);
    return {position, length > 1e-4f ? tangent / length : straight.direction};
}

bool TrafficSystem::SpawnAt(int lane, float distance) {
    CB_CHECK_OR_RETURN(roads, "Traffic car not placed: the traffic has no road network", false);
    CB_CHECK_OR_RETURN(graph().HasLane(lane) && distance >= 0 && distance <= graph().lane(lane).length,
                       "Traffic car not placed: lane " + std::to_string(lane) + " at " +
                           std::to_string(distance) + " m is not on the roads",
                       false);
    Car* car = TakeCar();
    CB_CHECK_OR_RETURN(
        car, "Traffic car not placed: all " + std::to_string(maxCars) + " cars are on the road", false);
    Place(*car, lane, distance);
    return true;
}

void TrafficSystem::FixedUpdate() {
    if (!roads) {
        if (!missingRoadsLogged_) Log::Warning("Traffic has no road network; no cars drive");
        missingRoadsLogged_ = true;
        return;
    }
    if (carsLost_) DropLostCars();
    // The cars' positions were read as the traffic put them; a move of what they hang under moves them all.
    if (transform().version() != placedFrom_) ReadCars();
    // Only cars move while the traffic drives, so its queries need not look the whole scene over each time.
    Physics::QueryBatch batch;
    IndexCars();
    Recycle();
    Fill();
    // Cars placed or parked on the way were moved between the lanes' lists and the junctions' holders as they
    // went. The list is made again only then: in a big city each look over the cars costs a miss a car.
    if (drivingChanged_) ListDriving();
    FindObstacles();
    const float dt = Time::deltaTime();
    // A car that parks on the way keeps its place in the list, off every lane.
    for (size_t i = 0, count = driving_.size(); i < count; ++i) Drive(cars_[driving_[i]], dt);
}

void TrafficSystem::Recycle() {
    GameObject* reference = reference_.get();
    if (!reference) return;
    const Vec3 center = reference->transform().position();
    for (size_t i = 0, count = driving_.size(); i < count; ++i) {
        Car& car = cars_[driving_[i]];
        if (glm::distance(car.position, center) <= radius) continue;
        int lane;
        float distance;
        if (FindSpawnPlace(center, lane, distance))
            Place(car, lane, distance);
        else
            Park(car);
    }
}

void TrafficSystem::Fill() {
    GameObject* reference = reference_.get();
    if (!reference) return;
    const Vec3 center = reference->transform().position();
    int onRoad = static_cast<int>(driving_.size());
    if (drivingChanged_) {
        onRoad = 0;
        for (const Car& car : cars_)
            if (car.driving()) ++onRoad;
    }
    for (; onRoad < maxCars; ++onRoad) {
        int lane;
        float distance;
        if (!FindSpawnPlace(center, lane, distance)) return;
        Car* car = TakeCar();
        if (!car) return;
        Place(*car, lane, distance);
    }
}

void TrafficSystem::FindNearLanes(const Vec3& around) {
    const float halfLength = carSize.z / 2;
    std::vector<int>& near = nearLanes_;
    near.clear();
    for (size_t i = 0; i < graph().laneCount(); ++i) {
        int id = static_cast<int>(i);
        const RoadLane& l = graph().lane(id);
        // Only the part clear of both junctions: a car must not appear inside one.
        float first = junctionRadius + halfLength, last = l.length - junctionRadius - halfLength;
        if (last <= first) continue;
        Vec3 a = LanePosition(id, first), b = LanePosition(id, last);
        Vec3 ab = b - a;
        float t = std::clamp(glm::dot(around - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        if (glm::distance(a + ab * t, around) <= radius) near.push_back(id);
    }
    nearLanesFound_ = true;
    nearLanesFor_ = NearLanesFor{around, radius, junctionRadius, carSize.z, laneOffset, graph().version()};
}

bool TrafficSystem::FindSpawnPlace(const Vec3& around, int& lane, float& distance) {
    const float halfLength = carSize.z / 2;
    if (!nearLanesFound_ ||
        !(nearLanesFor_ == NearLanesFor{around, radius, junctionRadius, carSize.z, laneOffset, graph().version()}))
        FindNearLanes(around);
    const std::vector<int>& near = nearLanes_;
    if (near.empty()) return false;
    for (int attempt = 0; attempt < kSpawnAttemptsPerStep; ++attempt) {
        int id = near[random_.Next(0, static_cast<int>(near.size()))];
        const RoadLane& l = graph().lane(id);
        float first = junctionRadius + halfLength, last = l.length - junctionRadius - halfLength;
        float d = first + (last - first) * (random_.Next(0, 1001) / 1000.0f);
        float fromCenter = glm::distance(LanePosition(id, d), around);
        if (fromCenter > radius || fromCenter < spawnMinDistance || !PlaceIsFree(id, d)) continue;
        lane = id;
        distance = d;
        return true;
    }
    return false;
}

bool TrafficSystem::PlaceIsFree(int lane, float distance) const {
    const Vec3 p = LanePosition(lane, distance);
    for (const Car& car : cars_)
        if (car.driving() && glm::distance(car.position, p) < carSize.z + followGap) return false;
    // Balls the height of the car, from its back to its front, so the ground below is not met.
    const float ball = carSize.y / 2 - 0.05f;
    const Vec3 along = graph().LaneDirection(lane) * (carSize.z / 2 - ball);
    const Vec3 middle = p + Vec3(0, carSize.y / 2, 0);
    for (const Vec3& c : {middle - along, middle, middle + along})
        if (Physics::CheckSphere(c, ball, obstacleMask, false)) return false;
    return true;
}

TrafficSystem::Car* TrafficSystem::TakeCar() {
    for (Car& car : cars_)
        if (car.record && !car.onRoad) return &car;
    if (static_cast<int>(cars_.size()) >= maxCars) return nullptr;

    GameObject* object = nullptr;
    if (!carTemplate.empty()) {
        object = Templates::Instantiate(carTemplate, &gameObject());
        if (!object)
            Log::Warning("Traffic car template '" + carTemplate + "' is missing; a plain car drives instead");
    }
    if (!object) {
        object = &Templates::Instantiate(
            [this](GameObject* parent) -> GameObject& {
                GameObject& car = GameObject::Create("TrafficCar", parent);
                auto& box = car.AddComponent<BoxCollider>();
                // A hand's breadth clear of the road, so the car and the ground are never a pair to test.
                box.size = carSize - Vec3(0, kGroundClearance, 0);
                box.center = Vec3(0, (carSize.y + kGroundClearance) / 2, 0);
                return car;
            },
            &gameObject());
    }
    object->tag = "Vehicle";
    object->layer = carLayer;
    Rigidbody* body = object->GetComponent<Rigidbody>();
    if (!body) body = &object->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    TrafficCar* record = object->GetComponent<TrafficCar>();
    if (!record) record = &object->AddComponent<TrafficCar>();
    record->traffic_ = this;
    record->entry_ = cars_.size();
    Car& car = cars_.emplace_back();
    car.record = record;
    car.object = object;
    car.onRoad = object->activeSelf();
    car.position = object->transform().position();
    carObjectsStale_ = true;
    return &car;
}

void TrafficSystem::Place(Car& car, int lane, float distance) {
    if (!car.onRoad) drivingChanged_ = true;
    car.distance = distance;
    MoveToLane(car, lane);
    car.speed = 0;
    Hold(car, -1);
    car.blockedAhead = false;
    car.stoodFor = 0;
    car.posed = false;
    car.nextLane = ChooseNextLane(lane);
    car.previousLane = -1;
    // Put, not driven: the physics world takes it as a jump, not a sweep through whatever lies between.
    GameObject& object = *car.object;
    object.transform().SetPositionAndRotation(LanePosition(lane, distance),
                                              glm::quatLookAtLH(graph().LaneDirection(lane), kUp));
    NoteWherePut(car);
    object.SetActive(true);
}

void TrafficSystem::Park(Car& car) {
    drivingChanged_ = true;
    MoveToLane(car, -1);
    Hold(car, -1);
    car.nextLane = car.previousLane = -1;
    car.speed = 0;
    car.object->SetActive(false);
}

void TrafficSystem::Drive(Car& car, float dt) {
    float room = RoomAhead(car);
    if (room < kNoRoom) room = 0;
    const float target = std::min(cruiseSpeed, std::sqrt(2 * braking * room));
    car.speed = std::min(target, car.speed + acceleration * dt);
    const float step = std::min(car.speed * dt, room);
    car.stoodFor = step > 0 ? 0 : car.stoodFor + dt;
    if (car.stoodFor > patience) {
        Park(car);
        return;
    }
    // A car that stands where it stood is not put there again: the physics world would follow it for nothing.
    bool moved = step > 0 || !car.posed;
    car.distance += step;
    while (car.distance >= graph().lane(car.lane).length) {
        if (car.nextLane < 0) {  // a dead end with no way back: the car leaves the road
            Park(car);
            return;
        }
        car.distance -= graph().lane(car.lane).length;
        car.previousLane = car.lane;
        MoveToLane(car, car.nextLane);
        car.nextLane = ChooseNextLane(car.lane);
        moved = true;
    }
    if (step > 0) NoteDistance(car);
    const RoadLane& lane = graph().lane(car.lane);
    const float leftJunction = std::min(junctionRadius + carSize.z / 2, lane.length / 2);
    if (car.heldJunction == lane.from && car.distance >= leftJunction) Hold(car, -1);
    if (!moved) return;

    car.posed = true;
    const Pose pose = PoseAt(car);
    const Quat rotation = glm::quatLookAtLH(pose.direction, kUp);
    if (Rigidbody* body = car.object->GetComponent<Rigidbody>()) {
        body->MovePosition(pose.position);
        body->MoveRotation(rotation);
    } else {
        car.object->transform().SetPositionAndRotation(pose.position, rotation);
    }
    NoteWherePut(car);
}

float TrafficSystem::RoomAhead(Car& car) {
    const RoadLane& lane = graph().lane(car.lane);
    const float halfLength = carSize.z / 2;
    float room = kOpenRoad;

    // A junction is crossed by one car at a time: wait at its edge until it is free.
    if (car.nextLane >= 0 && car.heldJunction != lane.to) {
        const float stopAt = std::max(lane.length - junctionRadius - halfLength, lane.length / 2);
        const float toStop = stopAt - car.distance;
        // A van standing in the junction is waited for at its edge: a car let in would stop in its
        // way and block the junction for both of them.
        if (toStop >= 0 && toStop <= lookAhead && car.heldJunction < 0 &&
            !JunctionTaken(lane.to, car.record) && !JunctionOccupied(lane.to))
            Hold(car, lane.to);
        if (car.heldJunction != lane.to && toStop >= 0) room = std::min(room, toStop);
    }

    for (const LaneQueues::OnLane& other : onLane_.Of(car.lane))
        if (other.car != car.record && other.distance > car.distance)
            room = std::min(room, other.distance - car.distance - carSize.z - followGap);
    if (car.nextLane >= 0 && car.nextLane != car.lane)
        for (const LaneQueues::OnLane& other : onLane_.Of(car.nextLane))
            room = std::min(room, lane.length - car.distance + other.distance - carSize.z - followGap);

    const Pose pose = PoseAt(car);
    const Vec3 forward = pose.direction;
    const Vec3 origin = pose.position + Vec3(0, carSize.y / 2, 0) + forward * (halfLength + kRayClearance);
    // What lies farther than the room already found would not slow the car down more: the ray stops
    // there, and a car already held up by the queue or a junction casts none.
    car.blockedAhead = false;
    if (room < kNoRoom) return room;
    const float reach = std::min(lookAhead, room + followGap);
    // Five rays across the whole front: a vehicle standing half in the lane is seen, and a
    // motorbike coming head on does not slip between two of them. Other traffic is left to the
    // lanes and junctions: a ray swept across a junction on a curve would otherwise stop a car for
    // one waiting at its edge, which waits in turn for the junction.
    const Vec3 side = RightOf(forward) * (carSize.x / 2 - kRayInset);
    // Nothing but traffic where the rays go: they could only meet cars, which they pass over.
    // (The bounds the physics world keeps stand clear of every shape, so a ray that grazes one is
    // well inside its bounds.)
    const Vec3 ahead = forward * reach;
    if (!AnyObstacleIn({origin - side, side * 2.0f, ahead})) return room;
    for (const Vec3& from : {origin, origin - side, origin + side, origin - side * 0.5f, origin + side * 0.5f}) {
        RaycastHit hit;
        if (!AnyObstacleIn({from, Vec3(0), ahead})) continue;
        if (!Physics::Raycast(from, forward, reach, hit, obstacleMask, false)) continue;
        if (hit.collider && hit.collider->GetComponent<TrafficCar>()) continue;
        car.blockedAhead = true;
        room = std::min(room, hit.distance - followGap);
    }
    return room;
}

bool TrafficSystem::AnyObstacleIn(const ObstacleGrid::Strip& strip) const {
    return fixedObstacles_.AnyInStrip(strip) || movingObstacles_.AnyInStrip(strip);
}

bool TrafficSystem::JunctionTaken(int node, const TrafficCar* asking) const {
    const TrafficCar* holder =
        node >= 0 && static_cast<size_t>(node) < holders_.size() ? holders_[node] : nullptr;
    return holder && holder != asking;
}

bool TrafficSystem::JunctionOccupied(int node) const {
    const Vec3 centre = graph().node(node).position;
    const Vec3 low = centre - Vec3(junctionRadius, 0, junctionRadius);
    const Vec3 high = centre + Vec3(junctionRadius, carSize.y, junctionRadius);
    return std::any_of(bodies_.begin(), bodies_.end(), [&](const SolidBounds& s) {
        return glm::all(glm::lessThan(s.min, high)) && glm::all(glm::greaterThan(s.max, low));
    });
}

int TrafficSystem::ChooseNextLane(int lane) {
    const RoadLane& l = graph().lane(lane);
    const std::vector<int>& outgoing = graph().node(l.to).outgoing;
    auto onward = [&](int id) { return graph().lane(id).to != l.from; };
    const int ahead = static_cast<int>(std::count_if(outgoing.begin(), outgoing.end(), onward));
    // Turning back is for dead ends only.
    if (ahead == 0) return outgoing.empty() ? -1 : outgoing[random_.Next(0, static_cast<int>(outgoing.size()))];
    int pick = random_.Next(0, ahead);
    for (int id : outgoing)
        if (onward(id) && pick-- == 0) return id;
    return -1;
}
