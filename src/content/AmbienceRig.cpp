#include "content/AmbienceRig.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ambience/AdForce_Script.h"
#include "ambience/Pedestrian.h"
#include "ambience/PedestrianAI_2.h"
#include "ambience/PedestrianSpawner.h"
#include "ambience/PedestrianSystemManager.h"
#include "ambience/ReusableStreetPole.h"
#include "ambience/StreetPoleSwap.h"
#include "ambience/Waypoint.h"
#include "content/ContentData.h"
#include "content/FollowPlayerReference.h"
#include "content/GameplayBuild.h"
#include "content/PedestrianFright.h"
#include "content/look/LookParts.h"
#include "content/look/PersonLook.h"
#include "content/look/StreetProps.h"
#include "content/look/VehicleLook.h"
#include "mission/Disable_me.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Templates.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/traffic/TrafficSystem.h"

namespace {
constexpr const char* kPedestrianTemplate = "Pedestrian";
constexpr const char* kBodyTemplate = "PedestrianBody";
// Clear of the building it walks beside, so the zone and the wall are never a pair to test.
constexpr float kWaypointRadius = 0.5f;
constexpr float kWaypointHeight = 1;
constexpr float kBodyLingers = 15;
constexpr float kFeetClearance = 0.12f;  // seconds a body lies before it is cleared
// No loop of the city needs more; a bigger file is refused loop by loop.
constexpr size_t kMostLoops = 256, kMostPointsPerLoop = 64, kMostPoles = 256;
const Vec3 kPoleSize{0.25f, 2.1f, 0.25f};
constexpr const char* kTrafficCarTemplate = "TrafficCar";
const Color kCarPaints[] = {{0.85f, 0.15f, 0.12f, 1}, {0.15f, 0.35f, 0.75f, 1}, {0.9f, 0.9f, 0.88f, 1},
                            {0.1f, 0.1f, 0.12f, 1},   {0.95f, 0.75f, 0.1f, 1},  {0.3f, 0.55f, 0.3f, 1}};

// An [x, z] pair on the street level, or nothing (and a warning) for anything else.
std::optional<Vec3> GroundPoint(const nlohmann::json& value, const std::string& what) {
    if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
        const double x = value[0].get<double>(), z = value[1].get<double>();
        if (std::abs(x) <= ContentData::kLargestNumber && std::abs(z) <= ContentData::kLargestNumber)
            return Vec3(static_cast<float>(x), 0, static_cast<float>(z));
    }
    Log::Warning("city.json " + what + " is not an [x, z] pair; left out");
    return std::nullopt;
}

GameObject& BuildPedestrian(GameObject* parent) {
    // Each new one dressed differently, the same way every run.
    static int dressed = 0;
    GameObject& walker = GameObject::Create("Pedestrian", parent);
    walker.tag = "Pedestrian";
    walker.layer = kAmbienceLayer;
    auto& capsule = walker.AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    // Its feet a hand's breadth above the road: a walker moves by its own steps, and the physics
    // world has no pair of it and the ground to test each step.
    capsule.center = {0, 0.9f + kFeetClearance, 0};
    auto& body = walker.AddComponent<Rigidbody>();
    body.mass = 70;
    body.useGravity = false;
    body.drag = 4;  // a push from a van dies away
    body.freezeRotation = true;
    walker.AddComponent<Animator>().SetBool("isWalking", true);
    PersonLook::Attach(walker, PersonLook::Style(dressed++));
    auto& pedestrian = walker.AddComponent<Pedestrian>();
    auto& ai = walker.AddComponent<PedestrianAI_2>();
    ai.pedestrian = &pedestrian;
    ai.screamSound = AudioClip::Get("scream", 0.8f);
    ai.deadBody = kBodyTemplate;
    walker.AddComponent<PedestrianFright>();
    return walker;
}

// A traffic car as the traffic expects it: its box a hand's breadth above the road, and its look.
GameObject& BuildTrafficCar(GameObject* parent, const Vec3& size) {
    static int painted = 0;
    GameObject& car = GameObject::Create("TrafficCar", parent);
    auto& box = car.AddComponent<BoxCollider>();
    box.size = size - Vec3(0, kFeetClearance, 0);
    box.center = Vec3(0, (size.y + kFeetClearance) / 2, 0);
    VehicleLook::AttachCar(car, kCarPaints[painted++ % std::size(kCarPaints)]);
    return car;
}

// The body lies where the pedestrian fell, kicked up once like a rag doll, and is cleared later.
GameObject& BuildBody(GameObject* parent) {
    GameObject& body = GameObject::Create("PedestrianBody", parent);
    GameObject& lying = GameObject::Create("Lying", &body);
    lying.transform().SetLocalPosition({0, 0.3f, 0});
    lying.AddComponent<BoxCollider>().size = {0.5f, 0.3f, 1.7f};
    // A figure laid flat along the box, head first.
    FigurePose& figure = PersonLook::Attach(lying, PersonLook::Style(0));
    figure.transform().SetLocalPosition({0, -0.1f, -0.85f});
    figure.transform().SetLocalRotation(EulerDegrees(90, 0, 0));
    auto& rag = lying.AddComponent<Rigidbody>();
    rag.mass = 30;
    auto& kick = lying.AddComponent<AdForce_Script>();
    kick.body = &rag;
    kick.forceAmount = 120;
    body.AddComponent<Disable_me>().delay = kBodyLingers;
    return body;
}

void BuildTraffic(GameplayBuild& build, const nlohmann::json& settings) {
    const std::string where = "city.json traffic";
    auto& traffic = GameObject::Create("Traffic", build.root.get()).AddComponent<TrafficSystem>();
    traffic.roads = build.roads;
    traffic.maxCars = ContentData::Whole(settings, "cars", 12, 0, 200, where);
    traffic.radius = ContentData::Number(settings, "radius", 120, 10, 2000, where);
    traffic.spawnMinDistance = ContentData::Number(settings, "spawnMinDistance", 30, 0, 2000, where);
    traffic.cruiseSpeed = ContentData::Number(settings, "cruiseSpeed", 10, 1, 40, where);
    traffic.carLayer = kAmbienceLayer;
    traffic.carTemplate = kTrafficCarTemplate;
    Templates::Register(kTrafficCarTemplate,
                        [size = traffic.carSize](GameObject* parent) -> GameObject& { return BuildTrafficCar(parent, size); });
}

void BuildPedestrians(GameplayBuild& build, const nlohmann::json& settings) {
    const std::string where = "city.json pedestrians";
    GameObject& holder = GameObject::Create("Pedestrians", build.root.get());
    GameObject& managerObject = GameObject::Create("Waypoints", &holder);
    auto& manager = managerObject.AddComponent<PedestrianSystemManager>();
    manager.pedestrians = {kPedestrianTemplate};
    manager.maxSpawnLimit = ContentData::Whole(settings, "maxSpawnLimit", 8, 0, 200, where);
    const float walk = ContentData::Number(settings, "walkSpeed", 1.3f, 0, 10, where);
    const float run = ContentData::Number(settings, "runSpeed", 3.6f, 0, 20, where);
    const float turn = ContentData::Number(settings, "rotationSpeed", 3, 0, 100, where);

    const nlohmann::json loops = settings.value("loops", nlohmann::json::array());
    for (size_t l = 0; loops.is_array() && l < loops.size() && l < kMostLoops; ++l) {
        std::vector<Waypoint*> loop;
        const nlohmann::json& points = loops[l];
        for (size_t p = 0; points.is_array() && p < points.size() && p < kMostPointsPerLoop; ++p) {
            const auto at = GroundPoint(points[p], "pedestrian loop " + std::to_string(l));
            if (!at) continue;
            GameObject& point = GameObject::Create(std::to_string(l) + "_" + std::to_string(p), &managerObject);
            point.tag = "Waypoint";
            // On the ground, where a pedestrian put here stands; its zone at body height.
            point.transform().SetPosition(*at);
            auto& zone = point.AddComponent<SphereCollider>();
            zone.isTrigger = true;
            zone.radius = kWaypointRadius;
            zone.center = {0, kWaypointHeight, 0};
            auto& waypoint = point.AddComponent<Waypoint>();
            waypoint.manager = &manager;
            loop.push_back(&waypoint);
        }
        for (size_t i = 0; i < loop.size(); ++i) loop[i]->nextWaypoint = loop[(i + 1) % loop.size()];
        // Facing the next point, so a pedestrian put here sets off along the loop.
        for (Waypoint* point : loop) {
            const Vec3 ahead = point->nextWaypoint->transform().position() - point->transform().position();
            if (glm::length(ahead) > 1e-3f) point->transform().SetRotation(glm::quatLookAtLH(glm::normalize(ahead), kUp));
        }
    }
    manager.GetWaypoints();
    if (manager.waypointObjects.empty()) Log::Warning("city.json has no pedestrian loops; nobody walks");

    // Speeds belong to the pedestrians, which the template makes: set them on each as it appears.
    Templates::Register(kPedestrianTemplate, [walk, run, turn](GameObject* parent) -> GameObject& {
        GameObject& walker = BuildPedestrian(parent);
        auto* pedestrian = walker.GetComponent<Pedestrian>();
        pedestrian->walkSpeed = walk;
        pedestrian->runSpeed = run;
        pedestrian->rotationSpeed = turn;
        return walker;
    });

    GameObject& spawnerObject = GameObject::Create("PedestrianSpawner", &holder);
    auto& zone = spawnerObject.AddComponent<SphereCollider>();
    zone.isTrigger = true;
    zone.seesZones = true;
    zone.radius = ContentData::Number(settings, "spawnerRadius", 45, 5, 500, where);
    spawnerObject.AddComponent<PedestrianSpawner>();
    // Away from the city until the player is placed, so no pedestrian appears before play starts.
    spawnerObject.transform().SetPosition({0, -1000, 0});
    auto& follow = spawnerObject.AddComponent<FollowPlayerReference>();
    follow.traffic = build.root->GetComponentInChildren<TrafficSystem>(true);
}

// The pole's look stands on the ground: the object is the middle of its box.
void DressPole(GameObject& pole) {
    LookParts::Attach(pole, "Look", StreetProps::Pole(), LookParts::Painted())
        .transform()
        .SetLocalPosition({0, -kPoleSize.y / 2, 0});
}

void BuildPoles(GameplayBuild& build, const nlohmann::json& poles) {
    GameObject& holder = GameObject::Create("Poles", build.root.get());
    for (size_t i = 0; poles.is_array() && i < poles.size() && i < kMostPoles; ++i) {
        const auto at = GroundPoint(poles[i], "pole " + std::to_string(i));
        if (!at) continue;
        GameObject& standing = GameObject::Create("Pole_" + std::to_string(i), &holder);
        standing.layer = kAmbienceLayer;
        standing.transform().SetPosition(*at + Vec3(0, kPoleSize.y / 2, 0));
        standing.AddComponent<BoxCollider>().size = kPoleSize;
        DressPole(standing);
        auto& swap = standing.AddComponent<StreetPoleSwap>();
        GameObject& loose = GameObject::Create("LoosePole_" + std::to_string(i), &holder);
        loose.layer = kAmbienceLayer;
        loose.AddComponent<BoxCollider>().size = kPoleSize;
        DressPole(loose);
        loose.AddComponent<Rigidbody>().mass = 40;
        swap.dynamicPole = &loose.AddComponent<ReusableStreetPole>();
        loose.SetActive(false);
    }
}
}  // namespace

void BuildAmbience(GameplayBuild& build, const nlohmann::json& city) {
    auto section = [&](const char* key) {
        const nlohmann::json value = city.value(key, nlohmann::json::object());
        return value.is_object() ? value : nlohmann::json::object();
    };
    Templates::Register(kBodyTemplate, [](GameObject* parent) -> GameObject& { return BuildBody(parent); });
    BuildTraffic(build, section("traffic"));
    BuildPedestrians(build, section("pedestrians"));
    BuildPoles(build, city.value("poles", nlohmann::json::array()));
}
