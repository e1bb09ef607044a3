/*
 * Plays one level unaided. Start lays out a list of steps from the level's stops, and Update calls
 * the current step's tick each frame until it reports Done, then moves on; the end of the list, a
 * failed level or a step over its time limit makes the engine quit. Before a tick, AnswerTheGame
 * deals with panels the game has put up and GameIsBusy holds the controls still during cut-scenes.
 * Ticks share pressed, leftTheZone, chasing and the driver's way, which NextStep clears. Planning
 * happens before anything has moved, so PlanState carries where rider and parcel will be.
 */
#include "content/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "content/AutopilotTraffic.h"
#include "content/AutopilotWalking.h"
#include "core/SaveData.h"
#include "delivery/CoinAnimationHandler.h"
#include "delivery/DeliverySystem_Handler.h"
#include "delivery/Delivery_Destination.h"
#include "delivery/MinimmapRoute_Handler.h"
#include "delivery/Player_InteractRayScript.h"
#include "mission/CheckPoint_OnebyOne.h"
#include "mission/GameManager_KVR.h"
#include "mission/KillTarget.h"
#include "mission/Level_KVR.h"
#include "mission/Vfx_Manager_KVR.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/animation/Timeline.h"
#include "platform/minimap/MinimapRoute.h"
#include "platform/physics/Collider.h"
#include "platform/roads/RoadNetwork.h"
#include "platform/ui/Button.h"
#include "player/BikeControl_Handler.h"
#include "player/CarController_Handler.h"
#include "player/HelicopterFlight.h"
#include "player/ParkingTrigger_Script.h"
#include "player/PlayerActivate_KVR.h"
#include "player/StaticClass.h"
#include "player/TpsController_Custom.h"

namespace Walk = AutopilotWalking;

namespace {
// The garage's van choice: the open-city level then starts with the van parked at its spot.
constexpr int kGarageVan = 3;
// A destination stop: park this close to its parking point, then get out.
constexpr float kParkedDistance = 5;
// The right-hand lane, where the city's traffic drives too.
constexpr float kLaneOffset = 2;
// Compared with wheels.speed() in DriveToStop before the get-out button is pressed.
constexpr float kStandstillKmh = 0.05f;
// The get-in button shows when the rider comes into the zone with empty hands;
// a rider already inside steps out this far and back in.
constexpr float kOutOfTheGetinZone = 7;
// Round a parked vehicle to its container: half its width and length with
// the rider's reach, and the arm's length to stand back from the container.
const Vec2 kRoundTheVan{2.2f, 3.6f};
const Vec2 kRoundTheBike{1.1f, 1.7f};
constexpr float kVanReach = 1.3f;
constexpr float kBikeReach = 1.4f;
// Inside the van's get-in zone, clear of its body, at a back corner.
constexpr float kBesideTheVan = 2.0f;
// Through a coin or a robber: aim at it, and count a target behind as this much further.
constexpr float kThroughWithin = 0.3f;
// With it a target 20 away behind the vehicle scores 50 and loses to one 45 away ahead, which
// saves a turn in the road.
constexpr float kBehindPenalty = 30;
constexpr float kRingWithin = 1.0f;
// A stop this close to the last one is walked to; further on, the rider rides.
constexpr float kWalkingDistance = 15;

// The endl flushes each line, so a program reading the output sees progress as it happens.
void Say(const std::string& line) {
    std::cout << line << std::endl;
    Log::Info("Autopilot: " + line);
}

// False for an empty reference and for an object whose parent is switched off, even if its own
// flag is on.
bool Live(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

bool Live(const Button* button) { return button && button->gameObject().activeInHierarchy(); }

struct StopContent {
    ParkingTrigger_Script* parking = nullptr;
    Delivery_Destination* destination = nullptr;
    std::vector<Ref<GameObject>> coins, robbers;
};

// Gathers what a stop holds, for PlanStop. A coin is recorded as the parent of its "Pickups"
// collider, a robber as the object carrying KillTarget. A stop without a marker gives empty
// content, and PlanStop then adds no steps for it.
StopContent Inspect(const busStop& stop) {
    StopContent content;
    if (!stop.busStopobj) return content;
    GameObject& marker = *stop.busStopobj;
    content.parking = marker.GetComponentInChildren<ParkingTrigger_Script>(true);
    content.destination = marker.GetComponentInChildren<Delivery_Destination>(true);
    for (Collider* zone : marker.GetComponentsInChildren<Collider>(true))
        if (zone->gameObject().tag == "Pickups" && zone->gameObject().parent())
            content.coins.push_back(zone->gameObject().parent());
    for (KillTarget* robber : marker.GetComponentsInChildren<KillTarget>(true))
        content.robbers.push_back(&robber->gameObject());
    return content;
}

const char* RideLine(bool helicopter, bool bike) {
    return helicopter ? "in the helicopter" : bike ? "on the motorbike" : "in the van";
}

// Returns null unless the object is shown and its timeline is running, so a cut-scene that is over
// but still visible does not hold the run up.
Timeline* PlayingIn(const Ref<GameObject>& object) {
    if (!Live(object)) return nullptr;
    Timeline* timeline = object->GetComponent<Timeline>();
    return timeline && timeline->isPlaying() ? timeline : nullptr;
}
}  // namespace

Autopilot& AddLevelAutopilot(GameObject& gameplayRoot, bool chooseTheVan) {
    Autopilot& autopilot = GameObject::Create("Autopilot", &gameplayRoot).AddComponent<Autopilot>();
    // Set after AddComponent, while Awake reads it: the flag takes effect only if Awake runs after
    // this line.
    autopilot.chooseTheVan = chooseTheVan;
    return autopilot;
}

void Autopilot::Awake() {
    // The index is static, so it reaches the game without a reference to its instance. Without the
    // flag the garage's choice stands, and Plan may settle on the motorbike.
    if (chooseTheVan) PlayerActivate_KVR::selectedPlayerindex = kGarageVan;
}

void Autopilot::Start() {
    succeeded = false;
    // Kept to work out at the end what the run earned, coins picked up on the way included.
    startCash = SaveData::Instance ? SaveData::Instance->coins : 0;
    // Copied once, so a later change of the selected level does not point the steps at another
    // level's stops.
    levelIndex = Level_KVR::seletedLevelIndex;
    if (GameObject* scene = gameObject().parent())
        driver.obstacleAhead = [watch = TrafficWatch(*scene)](const Vec3& at, const Vec3& heading) {
            return watch.GapAhead(at, heading);
        };
    Plan();
}

// ---- the plan ---------------------------------------------------------------

void Autopilot::Add(std::string name, float timeLimit, std::function<Progress()> tick, std::string doneLine) {
    // The tick runs once a frame until it returns Done. An empty doneLine lets the step end
    // without a word.
    steps.push_back({std::move(name), timeLimit, std::move(tick), std::move(doneLine)});
}

void Autopilot::Plan() {
    steps.clear();
    level* played = playedLevel();
    if (!played) {
        // This tick never finishes, so a run without a level ends in the ordinary time-limit
        // failure after a second. It also keeps the list from being empty, which Update relies on
        // when it indexes it.
        Add(
            "find the level", 1, [] { return Progress::Going; }, "");
        return;
    }
    const bool rings =
        played->levelObj && played->levelObj->GetComponentInChildren<CheckPoint_OnebyOne>(true);
    // Garage indices below 3 are motorbikes. Index 1 in a level without an opening cut-scene gives
    // the motorbike; index 3, or chooseTheVan, gives the van.
    const bool garageBike = !chooseTheVan && PlayerActivate_KVR::selectedPlayerindex < kGarageVan;
    // The helicopter for the rings; else the van, unless the garage chose a
    // motorbike for the level that starts with the garage's vehicle.
    ride = rings ? Ride::Helicopter : !played->haveStartCS && garageBike ? Ride::Bike : Ride::Van;
    const std::string rideLine = RideLine(ride == Ride::Helicopter, ride == Ride::Bike);

    // A level in the open city begins with an order, and orders come to a rider.
    if (!played->haveStartCS) {
        Add(
            "get in the vehicle", 90, [this] { return Board(ride); }, rideLine);
        Add(
            "accept the order", 60, [this] { return WaitForTheOrder(); }, "order accepted");
    }
    // The state the world will be in when the steps planned so far are done. Every stop is planned
    // now, each from what the one before left in here, so a step that changes vehicle or parcel
    // must be matched by a change of state.
    PlanState state;
    state.riding = !played->haveStartCS;
    if (TpsController_Custom* walker = rider()) state.place = walker->transform().position();
    for (size_t i = 0; i < played->BusStops.size(); ++i)
        PlanStop(played->BusStops[i], static_cast<int>(i), state);
    if (rings) {
        Add(
            "get in the helicopter", 90, [this] { return Board(Ride::Helicopter); }, rideLine);
        Add(
            "fly through the rings", 240, [this] { return FlyTheRings(); }, "through every ring");
    }
    // No done line, because WaitForTheReward prints its own with the amounts.
    Add(
        "get the reward", 30, [this] { return WaitForTheReward(); }, "");
}

// One stop's steps, from what it holds and where the plan has left the rider.
void Autopilot::PlanStop(const busStop& stop, int index, PlanState& state) {
    const StopContent content = Inspect(stop);
    const std::string rideLine = RideLine(ride == Ride::Helicopter, ride == Ride::Bike);
    // Makes sure the plan has the rider in the vehicle. It adds nothing when already riding, and
    // puts a parcel in the hands away first, so it can be called before any driving step.
    auto board = [&] {
        if (state.riding) return;
        if (state.parcel == Parcel::InHands) {
            Add(
                "stow the parcel", 90, [this] { return UseTheContainer(true); }, "parcel stowed");
            state.parcel = Parcel::Stowed;
        }
        Add(
            "get in the vehicle", 90, [this] { return Board(ride); }, rideLine);
        state.riding = true;
    };
    // The counterpart for walking steps: it adds nothing unless the parcel was stowed earlier in
    // the plan.
    auto takeOut = [&] {
        if (state.parcel != Parcel::Stowed) return;
        Add(
            "take the parcel out", 90, [this] { return UseTheContainer(false); }, "parcel taken out");
        state.parcel = Parcel::InHands;
    };
    // A stop without a parking point counts as being where the last one was, at distance 0, and so
    // within walking distance.
    const Vec3 place = stop.parkingPoint ? stop.parkingPoint->transform().position() : state.place;
    const bool walkingDistance = FlatDistance(place, state.place) < kWalkingDistance;
    state.place = place;

    // Coins and robbers come before the stop's destination or zone, and one boarding serves both.
    if (!content.coins.empty() || !content.robbers.empty()) {
        board();
        if (!content.coins.empty())
            Add(
                "collect the coins", 240, [this, coins = content.coins] { return DriveThrough(coins); },
                "picked up " + std::to_string(content.coins.size()) + " coins");
        if (!content.robbers.empty())
            Add(
                "knock down the robbers", 240,
                [this, robbers = content.robbers] { return DriveThrough(robbers); },
                "knocked down " + std::to_string(content.robbers.size()) + " robbers");
    }
    if (content.destination) {
        const bool pickup = content.destination->pickupPoint;
        // With the parcel in hand and the customer 80 away, the plan reads stow, get in, drive,
        // take out, hand over. With the customer 10 away nothing is boarded or stowed, and only
        // the handover is added.
        if (!walkingDistance) board();
        // A rider already in the vehicle drives even a short way, because it is DriveToStop that
        // parks and gets out.
        if (state.riding) {
            Add(
                pickup ? "drive to the restaurant" : "drive to the customer", 300,
                [this, index] { return DriveToStop(index); },
                pickup ? "at the restaurant" : "at the customer");
            // DriveToStop reports Done only once the rider is on foot, so the plan goes on from
            // there.
            state.riding = false;
        }
        if (pickup) {
            Add(
                "collect the parcel", 90, [this] { return CollectTheParcel(); }, "parcel collected");
            state.parcel = Parcel::InHands;
        } else {
            takeOut();
            Add(
                "hand the parcel over", 90, [this] { return HandTheParcelOver(); }, "parcel handed over");
            state.parcel = Parcel::None;
        }
        // A stop with a destination is finished here, and a parking zone in the same marker gets
        // no step of its own.
        return;
    }
    if (!content.parking) return;
    const std::string done = "done: " + stop.task_objective;
    // A zone that plays the ending is walked into only when the plan has the rider on foot. One
    // that opens a get-in zone is walked into in either case.
    const bool onFoot = content.parking->activateGetin || (content.parking->playEndCS && !state.riding);
    if (onFoot) {
        takeOut();
        Add(
            "walk: " + stop.task_objective, 120, [this, index] { return WalkIntoZone(index); }, done);
        return;
    }
    board();
    // Such a zone puts the rider out of the vehicle, so the drive step waits for that and the next
    // stop is planned on foot.
    const bool getsOut = content.parking->parkCar_Getout;
    Add(
        "drive: " + stop.task_objective, 300,
        [this, index, getsOut] { return DriveIntoZone(index, getsOut); }, done);
    if (getsOut) state.riding = false;
}

// ---- the run ------------------------------------------------------------------

void Autopilot::Update() {
    // Frames may still come after the quit has been asked for, and by then current can be past the
    // last step.
    if (finished) return;
    float dt = Time::deltaTime();
    stepTime += dt;
    totalTime += dt;
    // The reference holds through the tick because steps are added only while planning.
    const Step& step = steps[current];
    GameManager_KVR* manager = GameManager_KVR::instance.get();
    // Looked at before anything else, so a failed level is reported at once with the step it
    // happened in, not later as a timeout.
    if (manager && manager->gameFailed) {
        Finish(false, "autopilot failed: the level failed during the step '" + step.name + "'");
        return;
    }
    bool answered = AnswerTheGame();
    if (!answered && !GameIsBusy()) {
        if (step.tick() == Progress::Done) {
            if (!step.doneLine.empty()) Say(step.doneLine);
            NextStep();
            return;
        }
    } else {
        // Without this the last steering or walking input would stay in force while a panel or
        // cut-scene has the screen.
        LetGo();
    }
    // Time spent on panels and in cut-scenes counts too, so limits must leave room for them. A
    // step that finishes in the frame it runs over still counts as done, since that branch has
    // already returned.
    if (stepTime > step.timeLimit)
        Finish(false, "autopilot failed: the step '" + step.name + "' did not finish within " +
                          std::to_string(static_cast<int>(step.timeLimit)) + " game seconds");
}

// Clears what the ticks share, so a press or a target left from one step is not taken for the next
// one's. Emptying the driver's way also makes DriveTowards plan afresh, even for a target close to
// the last.
void Autopilot::NextStep() {
    pressed = false;
    leftTheZone = false;
    stepTime = 0;
    driver.Follow({});
    chasing.reset();
    if (++current < steps.size()) return;
    char took[64];
    std::snprintf(took, sizeof took, "took %.1f game seconds", totalTime);
    Finish(true, took);
}

// Both outcomes ask the engine to quit; succeeded is what tells them apart afterwards. A failure
// goes to the log as an error.
void Autopilot::Finish(bool ok, const std::string& line) {
    finished = true;
    succeeded = ok;
    LetGo();
    if (ok)
        Say(line);
    else {
        std::cout << line << std::endl;
        Log::Error(line);
    }
    Engine::Get().RequestQuit();
}

// True when it pressed something this frame, so the step waits its turn.
bool Autopilot::AnswerTheGame() {
    level* played = playedLevel();
    if (played && PlayingIn(played->StartCS)) {
        GameObject* skip = played->StartCS->Find("Skip");
        if (skip && Press(skip)) Say("skipped the opening cut-scene");
        // Also true when there is no Skip button or its press was not taken, so no step runs until
        // the opening is over.
        return true;
    }
    GameManager_KVR* manager = GameManager_KVR::instance.get();
    if (manager && Live(manager->objectivePanel_New)) {
        // One press of Next a frame, so several pages take several frames. Press accepts a null
        // object, which covers a panel without the button.
        Press(manager->objectivePanel_New->Find("Next"));
        // Announced only when the press has closed the panel, not after each page.
        if (!readThePages && !Live(manager->objectivePanel_New)) {
            readThePages = true;
            Say("read the objectives");
        }
        return true;
    }
    DeliverySystem_Handler* orders = DeliverySystem_Handler::instance.get();
    if (orders && !orders->orderAccepted && Live(orders->acceptButton.get())) {
        Press(&orders->acceptButton->gameObject());
        // Levels without an opening cut-scene have an "accept the order" step that announces this
        // itself, so saying it here would print it twice.
        if (orders->orderAccepted && played && played->haveStartCS) Say("took the order the phone offered");
        return true;
    }
    if (orders && Live(orders->ratingPanel) && orders->payCashButton) {
        Press(&orders->payCashButton->gameObject());
        return true;
    }
    return false;
}

// A cut-scene or a change of vehicle under way: nothing for the controls to do.
bool Autopilot::GameIsBusy() {
    level* played = playedLevel();
    Level_KVR* script = Level_KVR::instance.get();
    Vfx_Manager_KVR* vfx = Vfx_Manager_KVR::instance.get();
    // Three things count as a cut-scene: the level script's own flag, and the middle or the ending
    // timeline of the level while it runs.
    bool cutScene = (script && script->isCutscene_Continue) ||
                    (played && (PlayingIn(played->midCutScene) || PlayingIn(played->EndCS)));
    // Announced only on the frame it begins; inACutScene remembers the last frame's answer.
    if (cutScene && !inACutScene)
        Say(script && script->isCutscene_Continue ? "a food cut-scene plays" : "a cut-scene plays");
    inACutScene = cutScene;
    // The loading screen of a change of vehicle holds the controls as well, but is not announced
    // as a cut-scene.
    return cutScene || (vfx && Live(vfx->changeControlLoading));
}

// Stops the rider, the chosen vehicle and the helicopter, whichever of them exist, so callers need
// not know which one is under control.
void Autopilot::LetGo() {
    if (TpsController_Custom* walker = rider()) Walk::Stop(*walker);
    if (Wheels wheels = Wheels::Of(vehicle())) RoadDriver::Hold(wheels);
    if (GameObject* heli = Vehicle(Ride::Helicopter))
        if (auto* flight = heli->GetComponent<HelicopterFlight>()) Pilot::Hover(*flight);
}

// ---- the steps --------------------------------------------------------------

Autopilot::Progress Autopilot::Board(Ride wanted) {
    // Works over many frames: walk out of the get-in zone if already inside, walk back in, press
    // the button once it shows, then wait until the game has made the switch.
    PlayerActivate_KVR* switching = player();
    GameObject* target = Vehicle(wanted);
    TpsController_Custom* walker = rider();
    if (!switching || !target || !walker) return Progress::Going;
    // The helicopter is kept among the bikes, so boarding it also ends in PlayerType::Bike.
    const PlayerType riding = wanted == Ride::Van ? PlayerType::Car : PlayerType::Bike;
    // After the press only the outcome is watched. Type and vehicle must both match, so ending up
    // in another van does not pass for success.
    if (pressed) {
        bool current = wanted == Ride::Van ? switching->currentPlayer.get() == target
                                           : switching->CurrentbikePlayer.get() == target;
        return switching->_playerType == riding && current ? Progress::Done : Progress::Going;
    }
    GameObject* button = wanted == Ride::Van ? switching->getincarbtn.get() : switching->getinbikebtn.get();
    // The button gets in whichever vehicle's zone the rider last walked into.
    auto& slots = wanted == Ride::Van ? switching->allPlayers : switching->allBikes;
    // One index serves both lists, so it is checked against the list for the wanted kind: index 2
    // with a single van in the list means the rider is not at the target.
    bool atTarget = StaticClass::currentcar >= 0 &&
                    StaticClass::currentcar < static_cast<int>(slots.size()) &&
                    slots[StaticClass::currentcar].get() == target;
    if (Live(button) && atTarget && walker->gameObject().activeInHierarchy()) {
        Walk::Stop(*walker);
        // A press that is refused leaves pressed false and is tried again on the next frame.
        pressed = Press(button);
        return Progress::Going;
    }
    GameObject* zoneObject = nullptr;
    if (auto* van = target->GetComponent<CarController_Handler>()) zoneObject = van->triggerGetin.get();
    if (auto* bike = target->GetComponent<BikeControl_Handler>()) zoneObject = bike->triggerGetin.get();
    // A zone a stop has still to open: wait where the rider is.
    if (!zoneObject || !zoneObject->activeInHierarchy()) {
        Walk::Stop(*walker);
        return Progress::Going;
    }
    Vec3 zone = zoneObject->transform().position();
    Vec3 at = walker->transform().position();
    // A rider 3 from the zone's middle is sent straight outwards to a spot 7.5 away, and arriving
    // within 0.5 of it is enough.
    if (!leftTheZone && FlatDistance(at, zone) < kOutOfTheGetinZone) {
        Vec3 away{at.x - zone.x, 0, at.z - zone.z};
        // A rider exactly in the middle has no outward direction, and normalising a zero vector
        // would give no usable one, so the x axis is taken.
        away = glm::length(away) > 1e-3f ? glm::normalize(away) : Vec3(1, 0, 0);
        leftTheZone = Walk::WalkTo(*walker, zone + away * (kOutOfTheGetinZone + 0.5f), 0.5f);
        return Progress::Going;
    }
    // Needed for a rider who began outside: on coming closer than 7 the test above would otherwise
    // send them out again, back and forth without end.
    leftTheZone = true;
    Walk::WalkTo(*walker, zone, 0.3f);
    return Progress::Going;
}

Autopilot::Progress Autopilot::WaitForTheOrder() {
    // The pressing is done by AnswerTheGame; this step only keeps the vehicle braked until the
    // order counts as accepted.
    DeliverySystem_Handler* orders = DeliverySystem_Handler::instance.get();
    if (GameObject* vehicleObject = vehicle()) RoadDriver::Hold(Wheels::Of(vehicleObject));
    return orders && orders->orderAccepted ? Progress::Done : Progress::Going;
}

bool Autopilot::DriveTowards(const Vec3& target, float within, bool slowAtTheEnd) {
    Wheels wheels = Wheels::Of(vehicle());
    if (!wheels) return false;
    // Called every frame, but the route is planned again only when there is none or the target has
    // moved more than 1 from where it was planned for. Small moves add up: at 0.3 a frame a target
    // sets off a new plan on the fourth frame.
    if (driver.way().empty() || FlatDistance(target, wayTarget) > 1) {
        // Along the streets the minimap route takes, then straight in.
        std::vector<Vec3> way;
        MinimmapRoute_Handler* route = player() ? player()->minimapRouteHandler.get() : nullptr;
        // Without a road graph the way is just the target itself, and the vehicle heads straight
        // for it.
        if (route && route->_minimapRoute && route->_minimapRoute->roads)
            way = KeepRight(route->_minimapRoute->roads->graph.FindPath(wheels.position(), target).points,
                            kLaneOffset);
        way.push_back(target);
        driver.Follow(std::move(way));
        wayTarget = target;
    }
    return driver.Drive(wheels, Time::deltaTime(), within, slowAtTheEnd);
}

// To a restaurant's or customer's parking point, then out of the vehicle.
Autopilot::Progress Autopilot::DriveToStop(int stopIndex) {
    PlayerActivate_KVR* switching = player();
    level* played = playedLevel();
    if (!switching || !played || stopIndex >= static_cast<int>(played->BusStops.size()))
        return Progress::Going;
    // On foot means the vehicle has been left. This stands before the pressed test, which would
    // otherwise hide the result of the press.
    if (switching->_playerType == PlayerType::Tps) return Progress::Done;
    // Once the get-out button has been taken the vehicle is not driven any further.
    if (pressed) return Progress::Going;
    const busStop& stop = played->BusStops[stopIndex];
    if (!stop.parkingPoint) return Progress::Going;
    Wheels wheels = Wheels::Of(vehicle());
    if (!wheels) return Progress::Going;
    if (!DriveTowards(stop.parkingPoint->transform().position(), kParkedDistance, true))
        return Progress::Going;
    // Only a vehicle at a standstill is left: without a rider it would roll on.
    if (wheels.speed() < kStandstillKmh)
        pressed = Press(ride == Ride::Van ? switching->getoutcarbtn.get() : switching->getoutbikebtn.get());
    return Progress::Going;
}

bool Autopilot::StopPassed(int stopIndex) const {
    Level_KVR* script = Level_KVR::instance.get();
    // The counter moves past a stop's index when the stop is done: stop 2 is passed once it reads
    // 3.
    return script && script->CPCounter > stopIndex;
}

// Prefers the middle of the trigger itself, then the parking point. The origin is returned only
// when the stop has neither or does not exist.
Vec3 Autopilot::StopZone(int stopIndex) const {
    level* played = playedLevel();
    if (!played || stopIndex >= static_cast<int>(played->BusStops.size())) return {0, 0, 0};
    const busStop& stop = played->BusStops[stopIndex];
    if (stop.busStopobj)
        if (auto* zone = stop.busStopobj->GetComponentInChildren<ParkingTrigger_Script>(true))
            return zone->transform().position();
    return stop.parkingPoint ? stop.parkingPoint->transform().position() : Vec3(0, 0, 0);
}

Autopilot::Progress Autopilot::DriveIntoZone(int stopIndex, bool getsOut) {
    PlayerActivate_KVR* switching = player();
    if (!switching) return Progress::Going;
    if (StopPassed(stopIndex)) {
        LetGo();
        // The zone may be counted before the rider is out. Where the stop ends on foot the step
        // waits for that, as the next one begins by walking.
        return !getsOut || switching->_playerType == PlayerType::Tps ? Progress::Done : Progress::Going;
    }
    DriveTowards(StopZone(stopIndex), kThroughWithin, true);
    return Progress::Going;
}

Autopilot::Progress Autopilot::WalkIntoZone(int stopIndex) {
    TpsController_Custom* walker = rider();
    level* played = playedLevel();
    if (!walker || !played) return Progress::Going;
    // Any of these ends the walk: the level has moved on, the ending is up, or the rider's object
    // is hidden, which leaves nobody to walk.
    if (StopPassed(stopIndex) || Live(played->EndCS) || !walker->gameObject().activeInHierarchy()) {
        Walk::Stop(*walker);
        return Progress::Done;
    }
    Walk::WalkTo(*walker, StopZone(stopIndex), 0.2f);
    return Progress::Going;
}

// Through every live one of `targets`, nearest first, the ones ahead before the ones behind.
Autopilot::Progress Autopilot::DriveThrough(const std::vector<Ref<GameObject>>& targets) {
    Wheels wheels = Wheels::Of(vehicle());
    if (!wheels) return Progress::Going;
    // The one chosen is kept until it is gone, so the choice does not swing as the vehicle turns.
    if (Live(chasing)) {
        DriveTowards(chasing->transform().position(), kThroughWithin, false);
        return Progress::Going;
    }
    GameObject* next = nullptr;
    float best = 0;
    Vec3 at = wheels.position();
    for (const Ref<GameObject>& target : targets) {
        if (!Live(target)) continue;
        Vec3 to = target->transform().position() - at;
        // Distance, plus 30 when the target lies more than 90 degrees off the vehicle's heading.
        // The lowest score wins, and on a tie the earlier in the list.
        float score = FlatDistance(at, target->transform().position()) +
                      (std::abs(HeadingError(wheels.forward(), to)) > 90 ? kBehindPenalty : 0);
        if (!next || score < best) {
            next = target.get();
            best = score;
        }
    }
    // Tests the target's own flag, not the hierarchy: one that is on under a parent still off has
    // yet to appear, so the step waits for it. Only when every target is gone or switched off is
    // the step done.
    bool anyLeft = std::any_of(targets.begin(), targets.end(),
                               [](const Ref<GameObject>& t) { return t && t->activeSelf(); });
    if (!next) {
        RoadDriver::Hold(wheels);
        return anyLeft ? Progress::Going : Progress::Done;
    }
    chasing = next;
    DriveTowards(next->transform().position(), kThroughWithin, false);
    return Progress::Going;
}

Autopilot::Progress Autopilot::FlyTheRings() {
    GameObject* heli = Vehicle(Ride::Helicopter);
    CheckPoint_OnebyOne* chain = CheckPoint_OnebyOne::instance.get();
    auto* flight = heli ? heli->GetComponent<HelicopterFlight>() : nullptr;
    if (!flight || !chain) return Progress::Going;
    GameObject* ring = nullptr;
    // Counts the rings before the first live one, which relies on passed rings being switched off
    // in list order. With rings 0 and 1 off and 2 live it is 2, and the lines for rings 1 and 2
    // are printed if they have not been yet.
    int passed = 0;
    for (const Ref<GameObject>& candidate : chain->allCheckpoint) {
        if (Live(candidate)) {
            ring = candidate.get();
            break;
        }
        ++passed;
    }
    while (ringsPassed < passed) Say("through ring " + std::to_string(++ringsPassed));
    if (!ring) {
        Pilot::Hover(*flight);
        return passed == static_cast<int>(chain->allCheckpoint.size()) ? Progress::Done : Progress::Going;
    }
    Pilot::FlyTo(*flight, heli->transform().position(), heli->transform().forward(),
                 ring->transform().position(), kRingWithin);
    return Progress::Going;
}

Autopilot::Progress Autopilot::CollectTheParcel() {
    TpsController_Custom* walker = rider();
    // Judged by what the rider holds, not by the press, so a press without effect is simply
    // repeated on a later frame.
    if (walker && walker->havingParcel) return Progress::Done;
    DeliverySystem_Handler* orders = DeliverySystem_Handler::instance.get();
    Level_KVR* script = Level_KVR::instance.get();
    // The stop comes from the level script and not from the plan, so this works on whichever stop
    // the game has current.
    busStop* stop = script ? script->currentStop() : nullptr;
    if (!walker || !orders || !stop || !stop->busStopobj) return Progress::Going;
    auto* destination = stop->busStopobj->GetComponentInChildren<Delivery_Destination>();
    if (!destination || !destination->trigger) return Progress::Going;
    // The button being up means the rider is close enough, so stop walking before pressing it.
    if (Live(orders->pickupButton.get())) {
        Walk::Stop(*walker);
        Press(&orders->pickupButton->gameObject());
        return Progress::Going;
    }
    Walk::WalkTo(*walker, destination->trigger->transform().position(), 0.3f);
    return Progress::Going;
}

Autopilot::Progress Autopilot::HandTheParcelOver() {
    DeliverySystem_Handler* orders = DeliverySystem_Handler::instance.get();
    TpsController_Custom* walker = rider();
    if (!orders || !walker) return Progress::Going;
    // Tested before the stop is looked up, so a completed order ends the step even if the script
    // no longer has a current stop.
    if (orders->OrderCom) {
        Walk::Stop(*walker);
        return Progress::Done;
    }
    Level_KVR* script = Level_KVR::instance.get();
    busStop* stop = script ? script->currentStop() : nullptr;
    auto* destination =
        stop && stop->busStopobj ? stop->busStopobj->GetComponentInChildren<Delivery_Destination>() : nullptr;
    if (!destination || !destination->trigger) return Progress::Going;
    // The same button serves collecting and handing over.
    if (Live(orders->pickupButton.get())) {
        Walk::Stop(*walker);
        Press(&orders->pickupButton->gameObject());
        return Progress::Going;
    }
    Walk::WalkTo(*walker, destination->trigger->transform().position(), 0.3f);
    return Progress::Going;
}

// The van's back door or the motorbike's bag lid: round to it, face it, press the action button.
Autopilot::Progress Autopilot::UseTheContainer(bool stowing) {
    TpsController_Custom* walker = rider();
    GameObject* vehicleObject = vehicle();
    if (!walker || !vehicleObject) return Progress::Going;
    auto* van = vehicleObject->GetComponent<CarController_Handler>();
    auto* bike = vehicleObject->GetComponent<BikeControl_Handler>();
    bool stowed = (van && van->havingParcel) || (bike && bike->havingParcel);
    // Each direction is judged by the receiving side: stowing is done when the vehicle holds the
    // parcel, taking out when the rider does.
    if (stowing ? stowed : walker->havingParcel) return Progress::Done;
    if (pressed) return Progress::Going;
    GameObject* container = vehicleObject->Find(van ? "BackDoor" : "BagLid");
    Player_InteractRayScript* ray = Player_InteractRayScript::instance.get();
    if (!container || !ray || !ray->actionButton) return Progress::Going;
    // The parcel goes into the van the rider last walked up to: through its get-in zone first.
    PlayerActivate_KVR* switching = player();
    if (van && switching && switching->currentPlayer.get() != vehicleObject) {
        Vec3 local = vehicleObject->transform().InverseTransformPoint(walker->transform().position());
        // Picks the back corner on the rider's own side: a rider at x -1.2 in the van's space goes
        // to (-2, 0, -2) and need not cross behind the van.
        Vec3 corner{local.x < 0 ? -kBesideTheVan : kBesideTheVan, 0, -kBesideTheVan};
        Walk::WalkTo(*walker, vehicleObject->transform().TransformPoint(corner), 0.3f);
        return Progress::Going;
    }
    // The look-and-press ray starts at the on-foot camera, not at the rider: stand off
    // to the side by as much as it sits aside, facing along the vehicle, so that the
    // ray meets a container as narrow as the bag's lid.
    const Transform& body = vehicleObject->transform();
    // The container's local position is used as a point in the vehicle's space, which holds only
    // while it is a direct child of the vehicle.
    Vec3 aim = container->transform().localPosition();
    if (ray->playerCamera)
        aim.x -= walker->transform().InverseTransformPoint(ray->playerCamera->transform().position()).x;
    Vec3 spot = aim;
    // Stand beyond whichever end the container is at. A van door at z -2 gives a spot at -3.3, and
    // a bag lid at -0.8 gives one at -2.2.
    float end = spot.z < 0 ? -1.0f : 1.0f;
    spot.z += end * (van ? kVanReach : kBikeReach);
    // Strictly in this order, each over as many frames as it needs: reach the spot, turn, then
    // press. The half-size keeps the path clear of the vehicle's body.
    if (!Walk::WalkRound(*walker, body, spot, van ? kRoundTheVan : kRoundTheBike)) return Progress::Going;
    // Faces the shifted point, not the container, so the rider looks along the vehicle and the
    // camera's ray, not the rider, lines up with it.
    if (!Walk::Face(*walker, body.TransformPoint(aim))) return Progress::Going;
    if (Live(ray->actionButton.get())) pressed = Press(&ray->actionButton->gameObject());
    return Progress::Going;
}

Autopilot::Progress Autopilot::WaitForTheReward() {
    GameManager_KVR* manager = GameManager_KVR::instance.get();
    if (!manager || !SaveData::Instance) return Progress::Going;
    // Remembered once seen, so the step carries on even if the panel is put away before the reward
    // is paid.
    if (!sawTheCompletePanel) {
        if (!Live(manager->completePanel)) return Progress::Going;
        sawTheCompletePanel = true;
        Say("complete panel shown");
    }
    // The reward is paid 2 s after the panel; coins of a pick-up may still be flying to the cash bar.
    if (!manager->rewardPaid()) return Progress::Going;
    // A coin burst that still has children has coins in flight, wherever in the scene it hangs.
    // Saving now would leave their cash out.
    for (GameObject* root : Engine::Get().roots())
        for (CoinAnimationHandler* burst : root->GetComponentsInChildren<CoinAnimationHandler>(true))
            if (!burst->gameObject().children().empty()) return Progress::Going;
    // The way a phone saves: the app leaves the screen.
    Engine::Get().SendToBackground();
    // The cash is read after the round trip, so the line below shows the balance as it stands once
    // the app is back.
    Engine::Get().SendToForeground();
    float cash = SaveData::Instance->coins;
    // Starting with 120 and ending with 370 prints +250, which covers everything gained during the
    // run and not the final reward alone.
    Say("reward: +" + std::to_string(std::lround(cash - startCash)) + " cash saved, " +
        std::to_string(std::lround(cash)) + " in all");
    return Progress::Done;
}

// ---- what it holds on to ------------------------------------------------------

bool Autopilot::Press(GameObject* buttonObject) {
    // False for a null object, one without a Button, or a press the button did not take, so
    // callers can pass the result of Find directly.
    if (!buttonObject) return false;
    Button* button = buttonObject->GetComponent<Button>();
    return button && button->Press();
}

PlayerActivate_KVR* Autopilot::player() const { return PlayerActivate_KVR::instance.get(); }

TpsController_Custom* Autopilot::rider() const {
    PlayerActivate_KVR* switching = player();
    if (!switching || !switching->tpsPlayer) return nullptr;
    return switching->tpsPlayer->GetComponent<TpsController_Custom>();
}

// Returns a pointer into the script's own list, so it is fetched anew for each use. Steps keep
// stop indices for the same reason. Null when the script is gone or the index is out of range.
level* Autopilot::playedLevel() const {
    Level_KVR* script = Level_KVR::instance.get();
    if (!script || levelIndex < 0 || levelIndex >= static_cast<int>(script->allLevels.size())) return nullptr;
    return &script->allLevels[levelIndex];
}

// The vehicle of that kind the player has in use, else the first one standing ready.
GameObject* Autopilot::Vehicle(Ride wanted) const {
    PlayerActivate_KVR* switching = player();
    if (!switching) return nullptr;
    if (wanted == Ride::Van) {
        // The van in use is returned even if it is hidden just now; only the search that follows
        // asks for one that is shown.
        if (switching->currentPlayer) return switching->currentPlayer.get();
        for (const Ref<GameObject>& van : switching->allPlayers)
            if (Live(van)) return van.get();
        return nullptr;
    }
    const bool helicopter = wanted == Ride::Helicopter;
    // Motorbikes and the helicopter share one list, and the HelicopterFlight component tells them
    // apart. The vehicle in use is passed over when it is of the other sort.
    auto fits = [helicopter](const GameObject* bike) {
        return bike && (bike->GetComponent<HelicopterFlight>() != nullptr) == helicopter;
    };
    if (fits(switching->CurrentbikePlayer.get())) return switching->CurrentbikePlayer.get();
    for (const Ref<GameObject>& bike : switching->allBikes)
        if (Live(bike) && fits(bike.get())) return bike.get();
    return nullptr;
}

GameObject* Autopilot::vehicle() const { return Vehicle(ride); }
