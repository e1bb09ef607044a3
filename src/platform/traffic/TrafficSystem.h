// The city's traffic: cars that drive the lanes of the road graph around the
// player. They keep their distance from the car ahead, brake for whatever the
// ray ahead meets, take junctions one at a time, and live within `radius` of
// the player reference: a car that falls behind is put back on a lane nearer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SolidBounds.h"
#include "platform/roads/RoadNetwork.h"
#include "platform/traffic/LaneQueues.h"
#include "platform/traffic/ObstacleGrid.h"
#include "platform/traffic/TrafficCar.h"

class TrafficSystem : public Component {
  public:
    Ref<RoadNetwork> roads;
    int maxCars = 12;
    float radius = 120;           // cars live within this distance of the player reference
    float spawnMinDistance = 30;  // nor do they appear closer than this
    float cruiseSpeed = 10;       // metres per second
    float acceleration = 3;
    float braking = 8;         // the deceleration it plans with when something is ahead
    float laneOffset = 2;      // cars drive this far right of the street's centre line
    float junctionRadius = 6;  // the part of the street round a junction that one car crosses at a time
    float followGap = 3;       // bumper to bumper, the closest it comes to what is ahead
    float lookAhead = 15;      // length of the ray ahead
    // A car that has stood this long gives up and comes back on another street:
    // a queue round a block, or one behind a parked van, cannot wait for ever.
    float patience = 15;
    uint32_t obstacleMask = LayerMask::kEverything;
    Vec3 carSize{1.8f, 1.4f, 4.2f};  // width, height, length of the default car and its spacing
    int carLayer = 0;
    // Built for each new car when set; a plain box car otherwise. The system adds
    // what driving needs (the car record, a kinematic body) and tags it "Vehicle".
    std::string carTemplate;

    void SetPlayerReference(Transform* reference);
    GameObject* playerReference() const { return reference_.get(); }

    // Places a car on `lane`, `distance` metres from its start; false (and a log line) for a bad place.
    bool SpawnAt(int lane, float distance);
    // Cars on the road now (a new list at every call: for tests and tools).
    std::vector<TrafficCar*> cars() const;
    // Where a car at `distance` along `lane` stands, on the straight.
    Vec3 LanePosition(int lane, float distance) const;
    // How far from either end of a lane a car is on its way round the corner
    // from (or into) the lane before (or after) it, rather than on the straight.
    float TurnLength(int lane) const;
    // Where a car stands and which way it faces: on the straight, or on the
    // curve that takes it from one lane into the next through the junction.
    struct Pose {
        Vec3 position;
        Vec3 direction;
    };
    Pose PoseOf(const TrafficCar& car) const;

    void FixedUpdate() override;
    void OnEnable() override;

  private:
    friend class TrafficCar;
    // What a step reads and writes of a car, kept together in one list of a cache line a car: in a
    // big city the cars' objects are spread over more memory than the cache holds, and the step
    // reaches into them only to move a car.
    struct Car : TrafficCar::State {
        bool onRoad = false;           // its object is switched on
        Vec3 position{0, 0, 0};        // where its object stands, as read after the traffic put it there
        TrafficCar* record = nullptr;  // none once the car is lost
        GameObject* object = nullptr;
        bool driving() const { return record && onRoad; }
    };
    const TrafficCar::State& StateOf(const TrafficCar& record) const { return cars_[record.entry_]; }
    // The car tells the system when its object is switched on or off, and when it is gone.
    void CarSwitched(const TrafficCar& record);
    void CarLost(const TrafficCar& record);
    // Reads every car's object again: after something other than the traffic may have moved them.
    void ReadCars();
    void DropLostCars();
    void NoteWherePut(Car& car);
    Pose PoseAt(const TrafficCar::State& car) const;

    const RoadGraph& graph() const { return roads->graph; }
    // The step's lists: cars on the road, the cars on each lane, who holds each junction.
    void IndexCars();
    void ListDriving();
    // Files what the cars' rays could meet this step, other than the traffic itself.
    void FindObstacles();
    // The city's fixed colliders round the cars, filed again only once they change or the cars leave
    // the area they were filed for: asking the whole city each step costs more the bigger it grows.
    void FindFixedObstacles(const Vec3& min, const Vec3& max, float cellSize);
    bool AnyObstacleIn(const ObstacleGrid::Strip& strip) const;
    void MoveToLane(Car& car, int lane);
    // Tells the car's lane list where it is now.
    void NoteDistance(const Car& car);
    void Hold(Car& car, int junction);
    void Recycle();
    void Fill();
    void FindNearLanes(const Vec3& around);
    bool FindSpawnPlace(const Vec3& around, int& lane, float& distance);
    bool PlaceIsFree(int lane, float distance) const;
    Car* TakeCar();
    void Place(Car& car, int lane, float distance);
    void Drive(Car& car, float dt);
    float RoomAhead(Car& car);
    bool JunctionTaken(int node, const TrafficCar* asking) const;
    // Whether a body the physics pushes about (the player's van, a motorbike) stands in the junction.
    bool JunctionOccupied(int node) const;
    int ChooseNextLane(int lane);
    void Park(Car& car);

    Ref<GameObject> reference_;
    std::vector<Car> cars_;        // driving and parked, in the order they were made
    std::vector<size_t> driving_;  // places in cars_
    bool drivingChanged_ = false;  // a car parked or put on the road since driving_ was listed
    bool carsLost_ = false;
    uint64_t placedFrom_ = 0;  // the version of what the cars hang under, as their positions were read
    LaneQueues onLane_;
    std::vector<const TrafficCar*> holders_;  // by junction
    // Where a car may be placed, and what it was found for: found again only when the
    // reference, the roads or the fields it depends on have changed.
    struct NearLanesFor {
        Vec3 around{0, 0, 0};
        float radius = 0, junctionRadius = 0, carLength = 0, laneOffset = 0;
        uint64_t roads = 0;
        bool operator==(const NearLanesFor&) const = default;
    };
    std::vector<int> nearLanes_;
    NearLanesFor nearLanesFor_;
    bool nearLanesFound_ = false;
    std::vector<SolidBounds> solids_;
    std::vector<const GameObject*> carObjects_;  // every car's, driving or parked
    bool carObjectsStale_ = true;
    std::vector<SolidBounds> bodies_;  // this step's solids the physics pushes about
    struct FixedObstaclesFor {
        bool found = false;
        uint64_t version = 0;
        float cellSize = 0;
        Vec3 min{0, 0, 0}, max{0, 0, 0};
    };
    FixedObstaclesFor fixedFor_;
    ObstacleGrid fixedObstacles_;
    ObstacleGrid movingObstacles_;  // the bodies, other than the traffic, filed again each step
    RandomGenerator random_;
    bool missingRoadsLogged_ = false;
};
