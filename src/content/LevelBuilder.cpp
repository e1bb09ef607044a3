/*
 * Turns the levels JSON held in a GameplayBuild into game objects and hands them to the level
 * script. BuildLevels takes the entries in order; BuildLevel gives each a root with its zones,
 * cut-scenes, title card and stops, and returns the record that joins allLevels; the mission
 * markers come last. City points, destinations, the player, the arrows, the HUD and the scripts
 * are looked up or bound during the build, so they must be in place before it starts. Much of what
 * is made starts switched off. A city point or destination that isn't found is logged, and the
 * build goes on.
 */
#include "content/LevelBuilder.h"

#include <memory>
#include <string>

#include "content/ContentData.h"
#include "content/GameplayBuild.h"
#include "content/SceneCalls.h"
#include "content/UiFactory.h"
#include "content/look/MarkerLook.h"
#include "content/look/PersonLook.h"
#include "content/look/VehicleLook.h"
#include "delivery/AIParcelController.h"
#include "delivery/Delivery_Destination.h"
#include "delivery/DirectionalArrow_Handler.h"
#include "mission/CheckPoint_OnebyOne.h"
#include "mission/Checkpoint.h"
#include "mission/Disable_me.h"
#include "mission/Enable_me.h"
#include "mission/EventTrigger_Handler.h"
#include "mission/KillTarget.h"
#include "mission/Level_KVR.h"
#include "mission/MakemeInvisible_Script.h"
#include "mission/RouteRider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Timeline.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/BikeOpponent.h"
#include "player/CarController_Handler.h"
#include "player/CarIndex_Holder.h"
#include "player/ParkingTrigger_Script.h"
#include "player/PlayerActivate_KVR.h"

using nlohmann::json;

namespace {
constexpr float kFoodCutSceneHalf = 2.0f;
const Vec3 kParkingZoneSize{6, 4, 8};
const Vec3 kZoneSize{6, 4, 6};
constexpr int kMostReward = 1000000;
constexpr int kMostLevels = 1000;
constexpr int kMostItemType = 9;
// Reaching this far round a stop's parking point shows the arrow to its door;
// wider than the parking slot, so a vehicle crosses it first. It floats clear
// of the ground and the buildings, which would set it off as they touch it.
const Vec3 kArrowZoneSize{10, 3, 10};
// The zone is 3 high and centred 2.5 over the parking point, so it spans 1.0 to 4.0 above it.
const Vec3 kArrowZoneLift{0, 2.5f, 0};
constexpr float kTitleSeconds = 4.0f;

// The object at `value`, or an empty one: a damaged entry reads as all defaults.
const json& Entry(const json& value) {
    // Static because the function returns a reference: a plain local would be gone before the
    // caller read it. Otherwise the reference is to `value` itself, which must outlive its use.
    static const json empty = json::object();
    return value.is_object() ? value : empty;
}

struct LevelContext {
    GameplayBuild& build;
    // The level's place in the JSON list, used in object names; the mission markers belong to no
    // single level and pass -1.
    int index;
    std::string name;  // for log lines: "level 2"
};

// `position` is a place in the city, not an offset from the parent, so points from the JSON work
// under any parent. A child meant to sit on its parent must be given the parent's own position;
// {0, 0, 0} means the city's origin.
GameObject& Child(GameObject& parent, const std::string& name, const Vec3& position, bool active = true) {
    GameObject& object = GameObject::Create(name, &parent);
    object.transform().SetPosition(position);
    object.SetActive(active);
    return object;
}

// Turns an object into a trigger. The mask holds every layer but kAmbienceLayer, so things on that
// layer don't set the zone off. The shape comes back without a size, which the caller must set.
template <class Shape>
Shape& Zone(GameObject& object, const std::string& tag) {
    object.tag = tag;
    auto& shape = object.AddComponent<Shape>();
    shape.isTrigger = true;
    shape.triggerLayers = ~LayerMask::Of(kAmbienceLayer);
    return shape;
}

GameObject& BoxZone(GameObject& parent, const std::string& name, const std::string& tag, const Vec3& at,
                    const Vec3& size) {
    GameObject& zone = Child(parent, name, at);
    Zone<BoxCollider>(zone, tag).size = size;
    return zone;
}

// A place is a named city point or [x, y, z].
Vec3 Place(const LevelContext& level, const json& value, const std::string& what) {
    // A string is looked up among the city points; anything else, including the null that stands
    // for a missing key, goes to ContentData::Point with the origin as its fallback. An unknown
    // name, or one whose object is empty, gives a warning and the origin, so the caller still gets
    // a place to build at.
    if (value.is_string()) {
        auto found = level.build.spawnPoints.find(value.get<std::string>());
        if (found != level.build.spawnPoints.end() && found->second)
            return found->second->transform().position();
        Log::Warning("No city point '" + value.get<std::string>() + "' for " + what + " of " + level.name);
        return {0, 0, 0};
    }
    return ContentData::Point(value, {0, 0, 0}, what + " of " + level.name);
}

// The scene starts switched off. `endSignal` may be empty: the food cut-scenes pass nullptr, and
// their timelines get no signal here.
Ref<GameObject> CutScene(GameObject& parent, const std::string& name, float duration,
                         std::function<void()> endSignal) {
    GameObject& scene = Child(parent, name, {0, 0, 0}, false);
    auto& timeline = scene.AddComponent<Timeline>();
    timeline.duration = duration;
    if (endSignal) timeline.AddEndSignal(std::move(endSignal));
    return &scene;
}

// A cut-scene's skip button, in the corner the letterbox leaves free.
void SkipButton(Button& skip) {
    UiFactory::Label(UiFactory::Place(skip, UiAnchor::BottomRight, {-20, 20}, {150, 56}), "SKIP >>", 24);
}

// The get-in zone of the van in `slot`, for a stop that opens it.
Ref<GameObject> VanGetinZone(const LevelContext& level, const json& slot) {
    PlayerActivate_KVR* player = level.build.playerActivate.get();
    // A slot that isn't an integer becomes -1 and fails the range check, so it ends in the same
    // warning as a slot out of range, an empty one, or one whose player has no
    // CarController_Handler.
    int index = slot.is_number_integer() ? slot.get<int>() : -1;
    if (player && index >= 0 && index < static_cast<int>(player->allPlayers.size()) &&
        player->allPlayers[index])
        if (auto* van = player->allPlayers[index]->GetComponent<CarController_Handler>()) return van->triggerGetin;
    Log::Warning("No van " + slot.dump() + " whose get-in zone a stop of " + level.name + " could open");
    return nullptr;
}

// The restaurant or customer comes under the stop's marker, so its zone and its
// marker effect are live only while the stop is current; the person stays out
// in the street, to finish the hand-over and walk off after the stop has gone.
void TakeDestination(const LevelContext& level, GameObject& root, GameObject& marker, GameObject& parking,
                     GameObject& destination) {
    // An object has one parent, so a destination can serve one stop: if two stops name it, the one
    // built later takes it from the first.
    destination.SetParent(&marker, true);
    auto* stop = destination.GetComponent<Delivery_Destination>();
    if (stop && stop->_aiParcelController) {
        stop->_aiParcelController->gameObject().SetParent(&root, true);
        if (stop->_aiParcelController->returnPoint) stop->_aiParcelController->returnPoint->SetParent(&root, true);
    }
    DirectionalArrow_Handler* arrows = level.build.arrows.get();
    if (!arrows || arrows->AllLevelsArrows.empty()) return;
    const auto& table = arrows->AllLevelsArrows[0].allDestinaitons;
    // The row is found by the destination object itself, not by a name, and in the first arrow
    // group alone. Its number is fixed into the zone's callback here, so the table must be filled
    // before the levels are built and keep its order afterwards. A destination with no row gets no
    // arrow zone.
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].destination_B.get() != &destination) continue;
        GameObject& zone = BoxZone(marker, "ArrowZone", "Untagged", parking.transform().position() + kArrowZoneLift, kArrowZoneSize);
        zone.AddComponent<Checkpoint>().CheckpointActivated =
            CallOn(*arrows, &DirectionalArrow_Handler::UpdateArrowDirection, static_cast<int>(i));
        return;
    }
}

// The marker carries what comes and goes with the stop: parking, zones, robbers and coins. The two
// food cut-scenes go under `root` instead, so switching the marker off doesn't switch them off.
// `shown` is the marker's first state.
busStop BuildStop(const LevelContext& level, GameObject& root, const json& entry, int number, bool shown) {
    const json& data = Entry(entry);
    const std::string what = "stop " + std::to_string(number);
    busStop stop;
    stop.task_objective = ContentData::Words(data, "objective");
    Vec3 at = Place(level, data.value("at", json()), what);
    GameObject& marker = Child(root, "Stop" + std::to_string(number), at, shown);
    marker.AddComponent<Renderer>();
    MarkerLook::GroundRing(marker, {1.0f, 0.85f, 0.2f, 1}, 2.6f);
    stop.busStopobj = &marker;

    Vec3 parkingAt = data.contains("parking") ? Place(level, data["parking"], what + " parking") : at;
    GameObject& parking = Child(marker, "Parking", parkingAt);
    stop.parkingPoint = &parking;

    // The key alone makes the zone: `"parkingZone": true` isn't an object, so Entry reads it as
    // empty and each flag takes its default.
    if (data.contains("parkingZone")) {
        const json& flags = Entry(data["parkingZone"]);
        GameObject& zone = BoxZone(marker, "ParkingZone", "ParkingPoint", parkingAt, kParkingZoneSize);
        auto& trigger = zone.AddComponent<ParkingTrigger_Script>();
        trigger.isComplete = ContentData::Flag(flags, "isComplete");
        trigger.parkCar_Getout = ContentData::Flag(flags, "parkCar_Getout");
        trigger.nextCP = ContentData::Flag(flags, "nextCP");
        trigger.activateGetin = ContentData::Flag(flags, "activateGetin");
        trigger.playEndCS = ContentData::Flag(flags, "playEndCS");
        trigger.dummyBusPos = &parking;
        if (flags.contains("getinVan")) trigger.getinTrigger = VanGetinZone(level, flags["getinVan"]);
    }
    if (data.contains("destination")) {
        std::string key = ContentData::Words(data, "destination");
        auto found = level.build.destinations.find(key);
        if (found != level.build.destinations.end() && found->second)
            TakeDestination(level, root, marker, parking, *found->second);
        else
            Log::Warning("No delivery destination '" + key + "' for " + what + " of " + level.name);
    }
    // Once the array has two items, each is checked on its own: [3, "x"] gives 3 and 2, while [3]
    // gives 2 and 2.
    const json halves = data.value("foodCutScene", json::array({kFoodCutSceneHalf, kFoodCutSceneHalf}));
    float first = halves.is_array() && halves.size() == 2 && halves[0].is_number() ? halves[0].get<float>()
                                                                                   : kFoodCutSceneHalf;
    float second = halves.is_array() && halves.size() == 2 && halves[1].is_number() ? halves[1].get<float>()
                                                                                    : kFoodCutSceneHalf;
    stop.Cs_before_level1 = CutScene(root, "FoodCutScene" + std::to_string(number) + "_1", first, nullptr);
    stop.Cs_before_level2 = CutScene(root, "FoodCutScene" + std::to_string(number) + "_2", second, nullptr);

    const json robbers = data.value("killTargets", json::array());
    for (size_t i = 0; i < robbers.size(); ++i) {
        GameObject& robber =
            Child(marker, "Robber" + std::to_string(i), Place(level, robbers[i], what + " robber"));
        Zone<BoxCollider>(robber, "Untagged").size = {1, 2, 1};
        robber.AddComponent<KillTarget>();
        robber.AddComponent<Renderer>();
        // The look is lowered by the robber's own height so that it stands at y = 0: for a robber
        // placed at y = 1 it sits at a local -1, while the trigger box stays with the robber.
        PersonLook::Attach(robber, {{0.15f, 0.15f, 0.15f, 1}, {0.1f, 0.1f, 0.12f, 1}, {0.8f, 0.6f, 0.5f, 1}, {0.1f, 0.1f, 0.1f, 1}, false})
            .transform()
            .SetLocalPosition({0, -robber.transform().position().y, 0});
    }
    const json coins = data.value("coins", json::array());
    for (size_t i = 0; i < coins.size(); ++i) {
        GameObject& coin = Child(marker, "Coin" + std::to_string(i), Place(level, coins[i], what + " coin"));
        coin.AddComponent<Renderer>();
        MarkerLook::Coin(coin);
        // The trigger is a child, so the "Pickups" tag is on the zone and not on the coin. The
        // coin's position is passed again because Child takes a city position, not an offset.
        Zone<SphereCollider>(Child(coin, "Zone", coin.transform().position()), "Pickups").radius = 1.5f;
    }
    return stop;
}

// allCheckpoint keeps the order of the JSON list, and only the first ring starts switched on. Each
// level with rings sets build.ringChain anew, so after the build it names the chain of the last
// such level.
void BuildRings(const LevelContext& level, GameObject& objects, const json& rings) {
    GameObject& holder = Child(objects, "Rings", {0, 0, 0});
    auto& chain = holder.AddComponent<CheckPoint_OnebyOne>();
    chain.minimmapRoute = level.build.minimapRoute;
    for (size_t i = 0; i < rings.size(); ++i) {
        GameObject& ring = Child(holder, "Ring" + std::to_string(i), Place(level, rings[i], "ring"), i == 0);
        ring.AddComponent<Renderer>();
        MarkerLook::Ring(ring, 3.6f);
        Zone<SphereCollider>(Child(ring, "Zone", ring.transform().position()), "Pickups").radius = 4;
        chain.allCheckpoint.push_back(&ring);
    }
    level.build.ringChain = &chain;
}

void BuildChase(const LevelContext& level, GameObject& objects, const json& chase) {
    if (chase.contains("zone"))
        BoxZone(objects, "ChaseEnd", "CarChase", Place(level, chase["zone"], "chase end"), kZoneSize);
    GameObject& rival = Child(objects, "RivalBike", {0, 0, 0});
    rival.tag = "Vehicle";
    auto& body = rival.AddComponent<Rigidbody>();
    // Kinematic, so forces and collisions don't push the rival about; its place is left to
    // scripts.
    body.isKinematic = true;
    rival.AddComponent<BoxCollider>().size = {0.8f, 1.4f, 2};
    // The rival is still at the city's origin here, so {0, 0, 0} puts the rider right on it. If
    // the rival were placed elsewhere first, this child would need the rival's position.
    VehicleLook::AttachBike(rival, {0.1f, 0.1f, 0.12f, 1}, &Child(rival, "Rider", {0, 0, 0}));
    rival.AddComponent<BikeOpponent>();
    auto& rider = rival.AddComponent<RouteRider>();
    rider.speed = ContentData::Number(chase, "rivalSpeed", 8);
    for (const json& point : chase.value("rivalRoute", json::array()))
        rider.route.push_back(Place(level, point, "rival route"));
}

// Doorways too narrow for the camera behind the rider: inside one the rider is
// drawn see-through, so the way ahead stays in view.
void BuildGhostZones(const LevelContext& level, GameObject& objects, const json& zones) {
    PlayerActivate_KVR* player = level.build.playerActivate.get();
    // Without a third-person player that has a skinned body there is nothing to draw see-through,
    // so the level gets no ghost zones.
    auto* body = player && player->tpsPlayer ? player->tpsPlayer->GetComponent<SkinnedMeshRenderer>() : nullptr;
    if (!body) return;
    static const auto ghost =
        std::make_shared<Material>(Material{"RiderGhost", {1, 1}, {0, 0}, {1, 1, 1, 0.3f}});
    for (size_t i = 0; i < zones.size(); ++i) {
        const json& data = Entry(zones[i]);
        GameObject& zone = BoxZone(objects, "GhostZone" + std::to_string(i), "Untagged",
                                   Place(level, data.value("at", json()), "ghost zone"),
                                   ContentData::Point(data.value("size", json()), kZoneSize, "ghost zone size"));
        auto& see = zone.AddComponent<MakemeInvisible_Script>();
        see.bodymesh = body;
        // The normal materials are read now, so the player must be wearing the final ones before
        // the levels are built.
        see.OrigionalArray = body->materials;
        see.GhostArray = {ghost};
    }
}

// Street dressing that belongs to a level: it stands in the city, switched
// off, until the level's objects come and switch it on.
void BuildEnvironment(const LevelContext& level, GameObject& root, GameObject& objects, const json& pieces) {
    if (!pieces.is_array() || pieces.empty()) return;
    GameObject& environment = Child(root, "Environment", {0, 0, 0}, false);
    for (size_t i = 0; i < pieces.size(); ++i)
        Child(environment, "Piece" + std::to_string(i), Place(level, pieces[i], "environment piece"))
            .AddComponent<Renderer>();
    // This helper is active itself but sits under the switched-off Objects, so it comes alive when
    // they do.
    Child(objects, "EnableEnvironment", {0, 0, 0}).AddComponent<Enable_me>().environment = &environment;
}

// A key that is absent builds nothing for that part. What is built goes under `objects`, which
// starts switched off, so these zones aren't live until the level's objects come.
void BuildLevelObjects(const LevelContext& level, GameObject& objects, const json& data) {
    if (data.contains("midCutSceneZone"))
        BoxZone(objects, "MidCutSceneZone", "MidCS",
                Place(level, data["midCutSceneZone"], "mid cut-scene zone"), kZoneSize);
    if (data.contains("gate")) {
        GameObject& gate =
            BoxZone(objects, "Gate", "MainGate", Place(level, data["gate"], "gate"), kZoneSize);
        // The animator is added switched off, so the gate stays still until something enables it.
        gate.AddComponent<Animator>().SetEnabled(false);
    }
    if (data.contains("checkpointRing")) {
        GameObject& ring =
            Child(objects, "CheckpointRing", Place(level, data["checkpointRing"], "checkpoint ring"));
        ring.AddComponent<Animator>().SetEnabled(false);
        BoxZone(ring, "Zone", "CheckPoint", ring.transform().position(), kZoneSize);
        GameObject& look = GameObject::Create("Look", &ring);
        look.transform().SetLocalPosition({0, 3.2f, 0});
        MarkerLook::Ring(look, 3.0f);
    }
    const json fails = data.value("failZones", json::array());
    for (size_t i = 0; i < fails.size(); ++i) {
        GameObject& zone =
            BoxZone(objects, "FailZone" + std::to_string(i), "Fail",
                    Place(level, Entry(fails[i]).value("at", json()), "failure zone"),
                    ContentData::Point(Entry(fails[i]).value("size", json()), kZoneSize, "failure zone size"));
        // The barrier is made from the zone's collider, so the size must be set first, as BoxZone
        // has done.
        MarkerLook::FailBarrier(zone, *zone.GetComponent<BoxCollider>());
    }
    BuildGhostZones(level, objects, data.value("ghostZones", json::array()));
    if (data.contains("rings")) BuildRings(level, objects, data["rings"]);
    if (data.contains("chase")) BuildChase(level, objects, data["chase"]);
}

// Order matters here: the objects holder is made before the start cut-scene, which may have to
// point at it, and the stops come after the cut-scenes, since haveStartCS decides where the first
// stop goes. The event and level scripts are used unchecked, so both must exist.
level BuildLevel(const LevelContext& context, GameObject& levels, const json& data) {
    EventTrigger_Handler& events = *context.build.eventTriggers;
    Level_KVR& script = *context.build.levelScript;
    level entry;
    GameObject& root = Child(levels, "Level" + std::to_string(context.index), {0, 0, 0});
    entry.reward = ContentData::Whole(data, "reward", 0, 0, kMostReward,
                                      "levels.json levels[" + std::to_string(context.index) + "]");
    entry.componKill = ContentData::Flag(data, "componKill");
    entry.activatewithCS = ContentData::Flag(data, "activatewithCS");
    // 0 the pizza box, 1 the bag; anything else carries no item in the hands.
    entry.item_type = ContentData::Whole(data, "item_type", 0, 0, kMostItemType,
                                         "levels.json levels[" + std::to_string(context.index) + "]");
    GameObject& objects = Child(root, "Objects", {0, 0, 0}, false);
    entry.levelObj = &objects;
    BuildLevelObjects(context, objects, data);
    BuildEnvironment(context, root, objects, data.value("environment", json::array()));

    if (data.contains("startCutScene")) {
        entry.haveStartCS = true;
        entry.StartCS = CutScene(root, "StartCS", ContentData::Number(data, "startCutScene", 4),
                                 CallOn(events, &EventTrigger_Handler::StartCS_End_Signal));
        SkipButton(UiFactory::MakeButton(*entry.StartCS, "Skip", CallOn(script, &Level_KVR::Skip_StartlevelCS)));
        // These objects belong in the opening shot, so they come with it: the
        // moment the cut-scene object is first switched on, whether or not a
        // frame of it is ever played.
        if (entry.activatewithCS)
            Child(*entry.StartCS, "BringObjects", {0, 0, 0}).AddComponent<Enable_me>().environment = &objects;
    }
    if (data.contains("midCutScene")) {
        // No flag goes with this one, unlike the start and end cut-scenes; the reference alone
        // tells whether there is one.
        entry.midCutScene = CutScene(root, "MidCS", ContentData::Number(data, "midCutScene", 4),
                                     CallOn(events, &EventTrigger_Handler::MidCS_End_Signal));
        SkipButton(UiFactory::MakeButton(*entry.midCutScene, "Skip", CallOn(script, &Level_KVR::Skip_MidlevelCS)));
    }
    if (data.contains("endCutScene")) {
        entry.haveEndCS = true;
        entry.EndCS = CutScene(root, "EndCS", ContentData::Number(data, "endCutScene", 4),
                               CallOn(events, &EventTrigger_Handler::EndCS_End_Signal));
    }
    if (ContentData::Flag(data, "levelui")) {
        // The card hangs from the HUD canvas, not from the level's root, so switching the level's
        // root doesn't affect it.
        GameObject& hint =
            UiFactory::Panel(*context.build.hudCanvas, "LevelUi" + std::to_string(context.index), false);
        // Clear of the countdown and the objective line at the top, and of the order panel on a 4:3 screen.
        UiFactory::Place(hint, UiAnchor::Center, {0, 100}, {520, 80});
        UiFactory::Backing(hint);
        UiFactory::MakeText(hint, "Title", ContentData::Words(data, "name")).fontSize = 44;
        // A title card: it shows as the level begins, then leaves the view to the street.
        hint.AddComponent<Disable_me>().delay = kTitleSeconds;
        entry.levelui = &hint;
    }
    // A level that waits in the open city has no opening to show its first stop:
    // that stop comes with the level's objects, when an order is accepted.
    const bool openCity = !entry.haveStartCS;
    const json stops = data.value("stops", json::array());
    for (size_t i = 0; i < stops.size(); ++i) {
        // Without a start cut-scene, stop 0 goes under Objects with its marker on, so it appears
        // when they do. With one, stop 0 is treated like the rest: under the root, with its marker
        // off, to be switched on by itself.
        bool first = i == 0 && openCity;
        entry.BusStops.push_back(
            BuildStop(context, first ? objects : root, stops[i], static_cast<int>(i), first));
    }
    // Keeps the rule that a level has at least one stop, so BusStops[0] exists. The spare stop
    // gets its parent and first state as a listed first stop would; if the city has no TpsStart,
    // Place warns and uses the origin.
    if (entry.BusStops.empty()) {
        Log::Warning(context.name + " has no stops; it gets one at the city's start point");
        entry.BusStops.push_back(
            BuildStop(context, openCity ? objects : root, json{{"at", "TpsStart"}}, 0, openCity));
    }
    return entry;
}

void BuildMissionMarkers(GameplayBuild& build, const json& markers) {
    GameObject& holder = Child(*build.root, "MissionMarkers", {0, 0, 0});
    LevelContext context{build, -1, "the mission markers"};
    for (const json& entry : markers) {
        const json& data = Entry(entry);
        // The bound is kMostLevels, not the number of levels loaded, so the JSON must name a level
        // that is in the list.
        int levelIndex =
            ContentData::Whole(data, "level", 0, 0, kMostLevels - 1, "levels.json missionMarkers");
        GameObject& marker = Child(holder, "Marker" + std::to_string(levelIndex),
                                   Place(context, data.value("at", json()), "marker"));
        marker.AddComponent<Renderer>();
        MarkerLook::MissionBeacon(marker);
        GameObject& zone =
            BoxZone(marker, "Zone", "Mission_Trigger", marker.transform().position(), kZoneSize);
        zone.AddComponent<CarIndex_Holder>().carindex = levelIndex;
        // The markers are kept in the order of the JSON list; which level one belongs to is on its
        // zone's carindex, not in its position here.
        build.levelScript->missionTriggers.push_back(&marker);
    }
}
}  // namespace

void BuildLevels(GameplayBuild& build) {
    Level_KVR& script = *build.levelScript;
    GameObject& holder = script.gameObject();
    // value() throws unless build.levels is a JSON object; if it is one without a "levels" key,
    // the list is empty.
    const json levels = build.levels.value("levels", json::array());
    for (size_t i = 0; i < levels.size(); ++i) {
        LevelContext context{build, static_cast<int>(i), "level " + std::to_string(i)};
        if (!levels[i].is_object()) Log::Warning(context.name + " is not an object; it is an empty level");
        // A damaged entry is still built and added, so allLevels[i] matches entry i of the JSON
        // and the numbers of later levels don't shift.
        script.allLevels.push_back(BuildLevel(context, holder, Entry(levels[i])));
    }
    BuildMissionMarkers(build, build.levels.value("missionMarkers", json::array()));
}
