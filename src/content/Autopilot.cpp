#include "content/Autopilot.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "core/SaveData.h"
#include "delivery/DeliverySystem_Handler.h"
#include "delivery/Delivery_Destination.h"
#include "delivery/MinimmapRoute_Handler.h"
#include "delivery/Player_InteractRayScript.h"
#include "mission/Level_KVR.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/minimap/MinimapRoute.h"
#include "platform/ui/Button.h"
#include "platform/vehicles/CarController.h"
#include "player/CarController_Handler.h"
#include "player/PlayerActivate_KVR.h"
#include "player/TpsController_Custom.h"

namespace {
// Walking: full stride while roughly facing the target, turning on the spot otherwise.
constexpr float kWalkFacingDegrees = 50;
constexpr float kFullTurnDegrees = 25;
// Driving: aim at the route this far ahead, at town speed, slower into corners and the stop.
constexpr float kLookAhead = 9;
constexpr float kCruiseKmh = 30;
constexpr float kCarefulKmh = 12;
constexpr float kSlowDownDistance = 25;
constexpr float kArrivedDistance = 5;
constexpr float kFullSteerDegrees = 30;
constexpr float kStandstillKmh = 0.05f;
constexpr float kTurnAroundDegrees = 110;
constexpr float kStuckSeconds = 2;
constexpr float kBackUpSeconds = 2.5f;
// The get-in button shows when the rider comes into the van's zone with empty
// hands; a rider already inside with the parcel steps out this far and back in.
constexpr float kOutOfTheGetinZone = 7;

// The garage's van slot: the level then starts with the van parked at its
// mission spot, as when a player has chosen the van before playing.
constexpr int kGarageVan = 3;

// Signed angle in degrees from `forward` to `towards` about the vertical, positive to the right.
float HeadingError(Vec3 forward, Vec3 towards) {
    float have = std::atan2(forward.x, forward.z);
    float want = std::atan2(towards.x, towards.z);
    float error = glm::degrees(want - have);
    while (error > 180) error -= 360;
    while (error < -180) error += 360;
    return error;
}

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Flat(b - a)); }

// The route point `ahead` metres on from the point of the route nearest `from`.
Vec3 PointAhead(const std::vector<Vec3>& route, const Vec3& from, float ahead) {
    size_t nearest = 0;
    for (size_t i = 1; i < route.size(); ++i)
        if (FlatDistance(from, route[i]) < FlatDistance(from, route[nearest])) nearest = i;
    float left = ahead;
    for (size_t i = nearest; i + 1 < route.size(); ++i) {
        float piece = FlatDistance(route[i], route[i + 1]);
        if (piece >= left) return route[i] + (route[i + 1] - route[i]) * (left / piece);
        left -= piece;
    }
    return route.back();
}

// The stop of the wanted kind that the level is at now (its marker holds it),
// else the nearest one whose zone is still up.
Delivery_Destination* LiveStop(bool pickup, const Vec3& near) {
    auto wanted = [pickup](Delivery_Destination* stop) {
        return (pickup ? stop->pickupPoint : stop->deliveryPoint) && stop->trigger &&
               stop->trigger->activeInHierarchy();
    };
    if (Level_KVR* level = Level_KVR::instance.get())
        if (busStop* stop = level->currentStop(); stop && stop->busStopobj)
            for (Delivery_Destination* found :
                 stop->busStopobj->GetComponentsInChildren<Delivery_Destination>())
                if (wanted(found)) return found;
    Delivery_Destination* nearest = nullptr;
    for (GameObject* root : Engine::Get().roots())
        for (Delivery_Destination* stop : root->GetComponentsInChildren<Delivery_Destination>())
            if (wanted(stop) && (!nearest || FlatDistance(near, stop->transform().position()) <
                                                 FlatDistance(near, nearest->transform().position())))
                nearest = stop;
    return nearest;
}

void Say(const std::string& line) {
    std::cout << line << std::endl;
    Log::Info("Autopilot: " + line);
}
}  // namespace

void Autopilot::Awake() { PlayerActivate_KVR::selectedPlayerindex = kGarageVan; }

void Autopilot::Start() {
    succeeded = false;
    startCash = SaveData::Instance ? SaveData::Instance->coins : 0;
    Plan();
}

void Autopilot::Plan() {
    steps = {
        {"walk to the van", 90, [this] { return WalkToTheVan(); }, ""},
        {"get in the van", 10, [this] { return WaitUntilRiding(); }, "in the van"},
        {"accept the order", 60, [this] { return AcceptTheOrder(); }, "order accepted"},
        {"drive to the restaurant", 300, [this] { return DriveToTheStop(); }, "at the restaurant"},
        {"collect the parcel", 90, [this] { return CollectTheParcel(); }, "parcel collected"},
        {"stow the parcel", 90, [this] { return UseTheVanDoor(true); }, "parcel stowed"},
        {"walk back to the van", 90, [this] { return WalkToTheVan(); }, ""},
        {"get back in the van", 10, [this] { return WaitUntilRiding(); }, "in the van"},
        {"drive to the customer", 300, [this] { return DriveToTheStop(); }, "at the customer"},
        {"take the parcel out", 90, [this] { return UseTheVanDoor(false); }, "parcel taken out"},
        {"hand the parcel over", 90, [this] { return HandTheParcelOver(); }, ""},
        {"get the reward", 30, [this] { return WaitForTheReward(); }, ""},
    };
}

void Autopilot::Update() {
    if (finished) return;
    float dt = Time::deltaTime();
    stepTime += dt;
    totalTime += dt;
    Step& step = steps[current];
    if (step.tick() == Progress::Done) {
        if (!step.doneLine.empty()) Say(step.doneLine);
        pressed = false;
        leftTheZone = false;
        backingUp = 0;
        stuckFor = 0;
        stepTime = 0;
        if (++current == steps.size()) {
            char took[64];
            std::snprintf(took, sizeof took, "took %.1f game seconds", totalTime);
            Finish(true, took);
        }
        return;
    }
    if (stepTime > step.timeLimit)
        Finish(false, "autopilot failed: the step '" + step.name + "' did not finish within " +
                          std::to_string(static_cast<int>(step.timeLimit)) + " game seconds");
}

void Autopilot::Finish(bool ok, const std::string& line) {
    finished = true;
    succeeded = ok;
    StopWalking();
    if (ok)
        Say(line);
    else {
        std::cout << line << std::endl;
        Log::Error(line);
    }
    Engine::Get().RequestQuit();
}

// ---- the steps --------------------------------------------------------------

Autopilot::Progress Autopilot::WalkToTheVan() {
    PlayerActivate_KVR* switching = player();
    GameObject* target = van();
    if (!switching || !target || !rider()) return Progress::Going;
    GameObject* button = switching->getincarbtn.get();
    if (button && button->activeInHierarchy()) {
        StopWalking();
        return Press(button) ? Progress::Done : Progress::Going;
    }
    CarController_Handler* handler = vanHandler();
    Vec3 zone = handler && handler->triggerGetin ? handler->triggerGetin->transform().position()
                                                 : target->transform().position();
    Vec3 at = rider()->transform().position();
    if (!leftTheZone && FlatDistance(at, zone) < kOutOfTheGetinZone) {
        Vec3 away = Flat(at - zone);
        away = glm::length(away) > 1e-3f ? glm::normalize(away) : Vec3(1, 0, 0);
        leftTheZone = WalkTo(zone + away * (kOutOfTheGetinZone + 0.5f), 0.5f);
        return Progress::Going;
    }
    leftTheZone = true;
    WalkTo(zone, 0.3f);
    return Progress::Going;
}

Autopilot::Progress Autopilot::WaitUntilRiding() {
    PlayerActivate_KVR* switching = player();
    DeliverySystem_Handler* orders = DeliverySystem_Handler::instance.get();
    bool riding = switching && switching->_playerType == PlayerType::Car && orders && orders->isRidingBike;
    return riding ? Progress::Done : Progress::Going;
}

Autopilot::Progress Autopilot::AcceptTheOrder() {
    DeliverySystem_Handler* orders = DeliverySystem_Handler::instance.get();
    if (!orders) return Progress::Going;
    if (orders->orderAccepted) return Progress::Done;
    if (orders->acceptButton) Press(&orders->acceptButton->gameObject());
    return Progress::Going;
}

Autopilot::Progress Autopilot::DriveToTheStop() {
    PlayerActivate_KVR* switching = player();
    CarController* car = vanControls();
    if (!switching || !car) return Progress::Going;
    // Some stops park the van and let the rider out by themselves.
    if (switching->_playerType == PlayerType::Tps) return Progress::Done;
    MinimmapRoute_Handler* routeHandler = switching->minimapRouteHandler.get();
    MinimapRoute* route = routeHandler ? routeHandler->_minimapRoute.get() : nullptr;
    bool cutScene = Level_KVR::instance && Level_KVR::instance->isCutscene_Continue;
    if (!route || !route->visible() || cutScene) {
        car->SetThrottle(0);
        car->SetBrake(1);
        return Progress::Going;
    }
    const std::vector<Vec3>& points = route->points();
    Vec3 at = car->transform().position();
    float toEnd = FlatDistance(at, points.back());
    if (toEnd < kArrivedDistance || pressed) {
        car->SetThrottle(0);
        car->SetSteer(0);
        car->SetBrake(1);
        // Only a van at a standstill is left: without a driver it would roll on.
        if (car->speed() < kStandstillKmh && !pressed) pressed = Press(switching->getoutcarbtn.get());
        return Progress::Going;
    }
    float error =
        HeadingError(Flat(car->transform().forward()), Flat(PointAhead(points, at, kLookAhead) - at));
    float dt = Time::deltaTime();
    // A route that starts behind the van, or a wall ahead: back up with the wheel
    // the other way, which swings the nose round, then go on.
    if (backingUp > 0) {
        backingUp -= dt;
        car->SetBrake(0);
        car->SetThrottle(-0.6f);
        car->SetSteer(error > 0 ? -1.0f : 1.0f);
        return Progress::Going;
    }
    stuckFor = car->speed() < 1 ? stuckFor + dt : 0;
    if (std::abs(error) > kTurnAroundDegrees || stuckFor > kStuckSeconds) {
        backingUp = kBackUpSeconds;
        stuckFor = 0;
        return Progress::Going;
    }
    car->SetSteer(std::clamp(error / kFullSteerDegrees, -1.0f, 1.0f));
    float wanted = toEnd < kSlowDownDistance || std::abs(error) > 30 ? kCarefulKmh : kCruiseKmh;
    float speed = car->forwardSpeed();
    if (speed > wanted + 3) {
        car->SetThrottle(0);
        car->SetBrake(0.6f);
    } else {
        car->SetBrake(0);
        car->SetThrottle(std::clamp((wanted - speed) / 8.0f, 0.15f, 1.0f));
    }
    return Progress::Going;
}

Autopilot::Progress Autopilot::CollectTheParcel() {
    TpsController_Custom* walker = rider();
    if (walker && walker->havingParcel) return Progress::Done;
    DeliverySystem_Handler* orders = DeliverySystem_Handler::instance.get();
    if (!walker || !orders) return Progress::Going;
    Delivery_Destination* stop = LiveStop(true, walker->transform().position());
    if (!stop) return Progress::Going;
    if (orders->pickupButton && orders->pickupButton->gameObject().activeInHierarchy()) {
        StopWalking();
        Press(&orders->pickupButton->gameObject());
        return Progress::Going;
    }
    WalkTo(stop->trigger->transform().position(), 0.3f);
    return Progress::Going;
}

Autopilot::Progress Autopilot::UseTheVanDoor(bool stowing) {
    TpsController_Custom* walker = rider();
    CarController_Handler* handler = vanHandler();
    GameObject* vehicle = van();
    if (!walker || !handler || !vehicle) return Progress::Going;
    if (stowing ? handler->havingParcel : walker->havingParcel) return Progress::Done;
    if (pressed) return Progress::Going;
    GameObject* door = vehicle->Find("BackDoor");
    Player_InteractRayScript* ray = Player_InteractRayScript::instance.get();
    if (!door || !ray || !ray->actionButton) return Progress::Going;
    Vec3 doorAt = door->transform().position();
    if (!WalkRoundTheVanTo(door->transform().localPosition())) return Progress::Going;
    if (!FaceTowards(doorAt)) return Progress::Going;
    GameObject& action = ray->actionButton->gameObject();
    if (action.activeInHierarchy()) pressed = Press(&action);
    return Progress::Going;
}

Autopilot::Progress Autopilot::HandTheParcelOver() {
    DeliverySystem_Handler* orders = DeliverySystem_Handler::instance.get();
    if (orders && orders->OrderCom) {
        StopWalking();
        return Progress::Done;
    }
    if (!orders || !rider()) return Progress::Going;
    Delivery_Destination* stop = LiveStop(false, rider()->transform().position());
    if (!stop) return Progress::Going;
    if (orders->pickupButton && orders->pickupButton->gameObject().activeInHierarchy()) {
        StopWalking();
        Press(&orders->pickupButton->gameObject());
        return Progress::Going;
    }
    WalkTo(stop->trigger->transform().position(), 0.3f);
    return Progress::Going;
}

Autopilot::Progress Autopilot::WaitForTheReward() {
    if (!SaveData::Instance || SaveData::Instance->coins <= startCash) return Progress::Going;
    Say("delivered: +" + std::to_string(std::lround(SaveData::Instance->coins - startCash)) + " cash");
    // The way a phone saves: the app leaves the screen.
    Engine::Get().SendToBackground();
    Engine::Get().SendToForeground();
    return Progress::Done;
}

// ---- the controls -------------------------------------------------------------

bool Autopilot::WalkTo(const Vec3& target, float within) {
    TpsController_Custom* walker = rider();
    if (!walker) return false;
    Vec3 at = walker->transform().position();
    float distance = FlatDistance(at, target);
    if (distance <= within) {
        StopWalking();
        return true;
    }
    float error = HeadingError(Flat(walker->transform().forward()), Flat(target - at));
    float stride = std::abs(error) < kWalkFacingDegrees ? std::min(1.0f, 0.3f + distance) : 0.0f;
    walker->moveInput = {std::clamp(error / kFullTurnDegrees, -1.0f, 1.0f), stride};
    return false;
}

// The van is solid and the rider's stride would push it: go along its side and
// round the corner to a spot an arm's length out from `doorLocal` (the van's own space).
bool Autopilot::WalkRoundTheVanTo(const Vec3& doorLocal) {
    constexpr float kSideClearance = 2.2f;  // half the van's width, the rider's and a margin
    constexpr float kEndClearance = 3.6f;   // half its length, and the same
    constexpr float kArmsLength = 1.3f;
    GameObject* vehicle = van();
    TpsController_Custom* walker = rider();
    if (!vehicle || !walker) return false;
    const Transform& body = vehicle->transform();
    Vec3 local = body.InverseTransformPoint(walker->transform().position());
    float end = doorLocal.z < 0 ? -1.0f : 1.0f;
    Vec3 standAt = doorLocal + Vec3(0, 0, end * kArmsLength);
    bool pastTheEnd = local.z * end > kEndClearance;
    if (!pastTheEnd) {
        float side = local.x < 0 ? -1.0f : 1.0f;
        Vec3 waypoint = std::abs(local.x) < kSideClearance
                            ? Vec3(side * (kSideClearance + 0.3f), 0, local.z)
                            : Vec3(side * kSideClearance, 0, end * (kEndClearance + 0.4f));
        WalkTo(body.TransformPoint(waypoint), 0.3f);
        return false;
    }
    return WalkTo(body.TransformPoint(standAt), 0.3f);
}

bool Autopilot::FaceTowards(const Vec3& target) {
    TpsController_Custom* walker = rider();
    if (!walker) return false;
    float error =
        HeadingError(Flat(walker->transform().forward()), Flat(target - walker->transform().position()));
    if (std::abs(error) < 4) {
        StopWalking();
        return true;
    }
    walker->moveInput = {std::clamp(error / kFullTurnDegrees, -1.0f, 1.0f), 0};
    return false;
}

void Autopilot::StopWalking() {
    if (TpsController_Custom* walker = rider()) walker->moveInput = {0, 0};
}

bool Autopilot::Press(GameObject* buttonObject) {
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

// The van the rider last chose, else the one nearest the rider.
GameObject* Autopilot::van() const {
    PlayerActivate_KVR* switching = player();
    if (!switching) return nullptr;
    if (switching->currentPlayer) return switching->currentPlayer.get();
    TpsController_Custom* walker = rider();
    GameObject* nearest = nullptr;
    for (const Ref<GameObject>& candidate : switching->allPlayers) {
        if (!candidate || !candidate->activeInHierarchy()) continue;
        if (!nearest || !walker ||
            FlatDistance(walker->transform().position(), candidate->transform().position()) <
                FlatDistance(walker->transform().position(), nearest->transform().position()))
            nearest = candidate.get();
    }
    return nearest;
}

CarController* Autopilot::vanControls() const {
    GameObject* vehicle = van();
    return vehicle ? vehicle->GetComponent<CarController>() : nullptr;
}

CarController_Handler* Autopilot::vanHandler() const {
    GameObject* vehicle = van();
    return vehicle ? vehicle->GetComponent<CarController_Handler>() : nullptr;
}
