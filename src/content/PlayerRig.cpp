/*
 * Builds the player's side of the scene from player.json: the rider, vans, motorbikes and an
 * optional helicopter, then the cameras, the driving overlays and the fuel tank. BuildPlayerRig
 * makes the PlayerActivate_KVR component first; the builders share one Rig and hang what they make
 * on that component's fields and lists. A vehicle's slot is also its place in allPlayers or
 * allBikes, so build order matters. FinishPlayerRig runs later and connects the traffic and the
 * coin burst, which it looks up in the finished scene.
 */
#include "content/PlayerRig.h"

#include <string>

#include "ads/RewardReadyCheck.h"
#include "content/ContentData.h"
#include "content/GameplayBuild.h"
#include "content/SceneCalls.h"
#include "content/SpeedReadout.h"
#include "content/SpeedometerFeed.h"
#include "content/UiFactory.h"
#include "content/look/MarkerLook.h"
#include "content/look/PersonLook.h"
#include "content/look/VehicleLook.h"
#include "delivery/CoinAnimationHandler.h"
#include "delivery/MinimmapRoute_Handler.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RigBuilder.h"
#include "platform/animation/Timeline.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineHum.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/minimap/MinimapDisplay.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/BikeCamera.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/IndicatorTicker.h"
#include "player/BikeControl_Handler.h"
#include "player/BikeSmartReset.h"
#include "player/BikeTrigger_Handler.h"
#include "player/CameraShake.h"
#include "player/CarController_Handler.h"
#include "player/CarIndex_Holder.h"
#include "player/CarTrigger_Handler.h"
#include "player/FuelManager.h"
#include "player/HelicopTrigger_Handler.h"
#include "player/HelicopterFlight.h"
#include "player/PlayerActivate_KVR.h"
#include "player/SpeedBasedFill.h"
#include "player/TpsController_Custom.h"
#include "player/TpsPlayer_TriggerHandler.h"

using nlohmann::json;

namespace {

// Given to the cut-scene camera alone; the rider's camera and the chase cameras keep the
// VirtualCamera default.
constexpr int kCutSceneCameraPriority = 20;
constexpr int kMissionWithoutGetin = 3;
// Flags and number plates a van carries to choose from; a handful is plenty.
constexpr int kMostVanParts = 16;
// The garage's choices as ActivateSpecificPlayer reads them.
constexpr int kGarageBikeChoice = 0;
constexpr int kGarageVanChoice = 3;

// Passing false for active lets a caller add components and children to an object that stays off
// until something switches it on. The vehicles, their cut scenes and the chase cameras are all
// made that way.
GameObject& Child(GameObject& parent, const std::string& name, bool active = true) {
    GameObject& child = GameObject::Create(name, &parent);
    child.SetActive(active);
    return child;
}

// Looks up a city point by name. An unknown name and a known one whose object is gone end alike,
// in a warning and null. PlaceAt accepts null, so a wrong name in player.json leaves the object
// where it was created and the build goes on.
GameObject* Point(GameplayBuild& build, const std::string& name) {
    auto found = build.spawnPoints.find(name);
    if (found == build.spawnPoints.end() || !found->second) {
        Log::Warning("Player rig: no city point " + name);
        return nullptr;
    }
    return found->second.get();
}

// Copies the point's world pose once; the object does not follow the point afterwards.
void PlaceAt(GameObject& object, const GameObject* point) {
    if (point)
        object.transform().SetPositionAndRotation(point->transform().position(),
                                                  point->transform().rotation());
}

// A minimap camera looks straight down from above its owner.
void AddMinimapCamera(GameObject& owner) {
    GameObject& camera = Child(owner, PlayerActivate_KVR::kMinimapCameraName);
    // Offset and turn are both local, so this camera moves and turns with its owner and needs no
    // update of its own.
    camera.transform().SetLocalPosition({0, 60, 0});
    camera.transform().SetLocalRotation(EulerDegrees(90, 0, 0));
}

// Open from the start, so a level that begins in the open city can be driven;
// mission 3 keeps them shut, as placing the vehicles at its start would.
GameObject& GetinZone(GameObject& vehicle, const char* tag, int slot, const Vec3& size) {
    // The holder stays active and only the zone beneath it can start shut. Callers receive the
    // zone, so switching triggerGetin on or off never touches the holder.
    GameObject& holder = Child(vehicle, "Triggers");
    GameObject& zone = Child(holder, tag, Level_KVR::seletedLevelIndex != kMissionWithoutGetin);
    zone.tag = tag;
    auto& box = zone.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    // Tells which vehicle the zone belongs to: the slot is the van's index in allPlayers, or the
    // motorbike's or helicopter's in allBikes.
    zone.AddComponent<CarIndex_Holder>().carindex = slot;
    // The van's wheels stand lower under its middle than the motorbike's.
    const float ground = std::string_view(tag) == "Getin" ? -1.3f : -0.9f;
    // The ring is sized from the shorter ground side so that it fits inside the zone: a van's 5 by
    // 7 gives 5 * 0.3 = 1.5, a motorbike's 3 by 4 gives 0.9.
    MarkerLook::GroundRing(zone, {1, 1, 1, 1}, std::min(size.x, size.z) * 0.3f, ground);
    return zone;
}

// Each vehicle gets a cut scene of its own, made inactive. The Timeline is given only its length
// here.
GameObject& CutSceneObject(GameObject& vehicle, float seconds) {
    GameObject& cutScene = Child(vehicle, "CutScene", false);
    cutScene.AddComponent<Timeline>().duration = seconds;
    return cutScene;
}

// Vehicle sounds come from the vehicle: quieter the further it is from the listener.
void PlaceInWorld(AudioSource& source) {
    source.spatialBlend = 1;
    source.minDistance = 8;
}

// The holder need not be the object that carries the body: vehicles put the hum on a child beside
// its looping source. Only vans pass a car; for motorbikes and the helicopter it stays null.
void HumWithSpeed(GameObject& holder, AudioSource& engine, Rigidbody& body, CarController* car = nullptr) {
    auto& hum = holder.AddComponent<EngineHum>();
    hum.source = &engine;
    hum.body = &body;
    hum.car = car;
}

// What the builders share during one BuildPlayerRig call. The build, the root and the player are
// held by reference, so a Rig must not outlive them; the parsed player.json is its own copy.
struct Rig {
    GameplayBuild& build;
    json data;
    GameObject& root;
    PlayerActivate_KVR& player;
    float cutSceneSeconds;
};

// The driving feel from data/player.json; a value left out keeps the controller's own.
void TuneVan(CarController& car, Rigidbody& body, const json& tuning) {
    // Each current value is passed as its own fallback, so anything the caller set before this
    // call survives when the key is absent. Setting it after the call would override the data
    // instead.
    body.mass = ContentData::Number(tuning, "mass", body.mass);
    car.engineForce = ContentData::Number(tuning, "engineForce", car.engineForce);
    car.brakeForce = ContentData::Number(tuning, "brakeForce", car.brakeForce);
    car.maxSpeed = ContentData::Number(tuning, "maxSpeed", car.maxSpeed);
    car.maxSteerAngle = ContentData::Number(tuning, "maxSteerAngle", car.maxSteerAngle);
}

// Needs the Rigidbody that BikePieces adds. Besides the values a van has, it reads the two that
// hold the motorbike upright. The helicopter is not tuned through here.
void TuneBike(BikeController& bike, Rigidbody& body, const json& tuning) {
    body.mass = ContentData::Number(tuning, "mass", body.mass);
    bike.engineForce = ContentData::Number(tuning, "engineForce", bike.engineForce);
    bike.brakeForce = ContentData::Number(tuning, "brakeForce", bike.brakeForce);
    bike.maxSpeed = ContentData::Number(tuning, "maxSpeed", bike.maxSpeed);
    bike.maxSteerAngle = ContentData::Number(tuning, "maxSteerAngle", bike.maxSteerAngle);
    bike.uprightStrength = ContentData::Number(tuning, "uprightStrength", bike.uprightStrength);
    bike.uprightDamping = ContentData::Number(tuning, "uprightDamping", bike.uprightDamping);
}

// Builds one van, switched off, and registers it with the player. The slot has to equal the index
// the van is about to get in allPlayers, because the get-in zone stores the slot while the list is
// filled by push_back. Calls must therefore come in slot order, starting from 0.
void BuildVan(Rig& rig, int slot, const json& van) {
    GameObject& object = Child(rig.root, "Van_" + std::to_string(slot), false);
    object.tag = "Player";
    // An entry without a spawn name uses the point named after its slot, such as VanSpawn_0 for
    // the first van. This placing has to come before the pose is copied to the van's own spawn
    // object at the end.
    PlaceAt(object, Point(rig.build, ContentData::Words(van, "spawn", "VanSpawn_" + std::to_string(slot))));
    object.AddComponent<BoxCollider>().size = {2.0f, 2.2f, 5.0f};
    object.AddComponent<Renderer>();
    auto& body = object.AddComponent<Rigidbody>();
    // The mass kept when vanTuning names none, so it must be set before TuneVan reads it.
    body.mass = 1500;
    body.drag = 0.01f;
    CarController& car = object.AddComponent<CarController>();
    car.wheelMountHeight = -0.6f;
    TuneVan(car, body, rig.data.value("vanTuning", json::object()));
    auto& door = object.AddComponent<AudioSource>();
    door.clip = AudioClip::Get("van_door", 0.8f);
    PlaceInWorld(door);
    auto& ticker = object.AddComponent<IndicatorTicker>();
    ticker.car = object.GetComponent<CarController>();
    // The ticker plays through the door's source rather than having one of its own.
    ticker.source = &door;
    ticker.tick = AudioClip::Get("indicator_tick", 0.5f);
    object.AddComponent<MinimapMarker>().icon = "van";

    auto& handler = object.AddComponent<CarController_Handler>();
    handler._rigid = &body;
    handler.parkingSpeed = ContentData::Number(van, "parkingSpeed", 1.5f);
    GameObject& sounds = Child(object, "All Audio Sources");
    auto& engine = sounds.AddComponent<AudioSource>();
    engine.clip = AudioClip::Get("van_engine", 4.0f);
    engine.loop = true;
    PlaceInWorld(engine);
    HumWithSpeed(sounds, engine, body, &car);
    // The zone reaches past the 2 by 5 body so that the rider can stand in it beside the van: (5 -
    // 2) / 2 = 1.5 on either side and (7 - 5) / 2 = 1 at either end.
    handler.triggerGetin = &GetinZone(object, "Getin", slot, {5.0f, 3.0f, 7.0f});
    handler.tpsPos_Car = &Child(object, "DropOff");
    // Half the body's width is 2.0 / 2 = 1, so the point lies 2.4 - 1 = 1.4 clear of the side.
    // That leaves room for the rider's capsule, whose radius is 0.35; a point nearer than that
    // would put the rider into the van's collider.
    handler.tpsPos_Car->transform().SetLocalPosition({-2.4f, 0, 0.8f});
    GameObject& siren = Child(object, "Siren", false);
    auto& sirenSound = siren.AddComponent<AudioSource>();
    sirenSound.clip = AudioClip::Get("siren", 2.0f);
    sirenSound.loop = true;
    // The siren object itself is the switch: it is made inactive, and its loop starts by itself
    // when the object is turned on.
    sirenSound.playOnAwake = true;
    PlaceInWorld(sirenSound);
    handler.sirenobj = &siren;
    handler.driver = &Child(object, "Driver", false);
    handler.driver->AddComponent<Renderer>();
    GameObject& flags = Child(object, "Flags");
    // The count defaults to 2 and is bounded by 0 and kMostVanParts. Only index 0 starts active,
    // so a count of 3 gives Flag_0 showing with Flag_1 and Flag_2 hidden, and a count of 0 leaves
    // the list empty. The plates below follow the same rule with a default of 3.
    for (int i = 0; i < ContentData::Whole(van, "flags", 2, 0, kMostVanParts, "player.json vans"); ++i)
        handler.allflags.push_back(&Child(flags, "Flag_" + std::to_string(i), i == 0));
    GameObject& plates = Child(object, "Plates");
    for (int i = 0; i < ContentData::Whole(van, "plates", 3, 0, kMostVanParts, "player.json vans"); ++i)
        handler.allPlates.push_back(&Child(plates, "Plate_" + std::to_string(i), i == 0));
    handler.CutScene = &CutSceneObject(object, rig.cutSceneSeconds);
    // Even slots are painted near white and odd ones yellow, so slots 0, 1 and 2 come out white,
    // yellow, white. The look is handed the siren and driver objects, so both have to exist by
    // now.
    VehicleLook::AttachVan(object, slot % 2 ? Color{0.95f, 0.80f, 0.20f, 1} : Color{0.96f, 0.96f, 0.97f, 1}, &siren,
                           handler.driver.get());

    object.AddComponent<CarTrigger_Handler>();
    rig.player.allPlayers.push_back(&object);
    // The spawn hangs on the root and not on the van, so it keeps the starting pose after the van
    // drives away. It is pushed in the same call as the van, which keeps spawnPositions[i] paired
    // with allPlayers[i].
    GameObject& spawn = Child(rig.root, "VanSpawn_" + std::to_string(slot));
    PlaceAt(spawn, &object);
    rig.player.spawnPositions.push_back(&spawn);
}

// The motorbike's pieces, shared by the helicopter that sits in a motorbike slot.
BikeControl_Handler& BikePieces(Rig& rig, GameObject& object, int slot, const json& bike) {
    // The caller must have placed the object already, because its pose is copied to the spawn
    // object below. The start sound, the loop's clip and the minimap icon are left for the caller
    // to set, as they differ between a motorbike and the helicopter.
    object.tag = "Player";
    object.AddComponent<Renderer>();
    auto& body = object.AddComponent<Rigidbody>();
    body.drag = 0.01f;
    // Parked until ridden: getting on makes the body move.
    body.isKinematic = true;
    object.AddComponent<MinimapMarker>();
    auto& handler = object.AddComponent<BikeControl_Handler>();
    handler._rigid = &body;
    handler.parkingSpeed = ContentData::Number(bike, "parkingSpeed", 2.0f);
    handler.triggerGetin = &GetinZone(object, "GetinBike", slot, {3.0f, 3.0f, 4.0f});
    handler.tpsPos_Car = &Child(object, "DropOff");
    handler.tpsPos_Car->transform().SetLocalPosition({-1.5f, 0, 0});
    handler.driver = &Child(object, "Driver", false);
    handler.driver->AddComponent<Renderer>();
    // The start sound has its own source on the vehicle itself, so it does not depend on the
    // Sounds child being switched on.
    handler.enginestart = &object.AddComponent<AudioSource>();
    PlaceInWorld(*handler.enginestart);
    // Made inactive with a source that plays on awake, so switching this child on starts the
    // running loop. Its clip is still empty here; the callers set it through bikeallSounds while
    // the child is off, so that it is in place before the loop starts.
    GameObject& running = Child(object, "Sounds", false);
    auto& loop = running.AddComponent<AudioSource>();
    loop.loop = true;
    loop.playOnAwake = true;
    PlaceInWorld(loop);
    HumWithSpeed(running, loop, body);
    handler.bikeallSounds = &running;
    handler.CutScene = &CutSceneObject(object, rig.cutSceneSeconds);
    rig.player.allBikes.push_back(&object);
    // Pushed along with the vehicle, so bikespawnPositions[i] stays paired with allBikes[i], for
    // the helicopter as well.
    GameObject& spawn = Child(rig.root, "BikeSpawn_" + std::to_string(slot));
    PlaceAt(spawn, &object);
    rig.player.bikespawnPositions.push_back(&spawn);
    return handler;
}

void BuildBike(Rig& rig, int slot, const json& bike) {
    GameObject& object = Child(rig.root, "Bike_" + std::to_string(slot), false);
    PlaceAt(object, Point(rig.build, ContentData::Words(bike, "spawn", "BikeSpawn_" + std::to_string(slot))));
    object.AddComponent<BoxCollider>().size = {0.6f, 1.2f, 2.0f};
    BikeController& wheels = object.AddComponent<BikeController>();
    wheels.wheelMountHeight = -0.3f;
    BikeControl_Handler& handler = BikePieces(rig, object, slot, bike);
    // The Rigidbody used here is the one BikePieces added, so this call cannot move above that
    // one.
    TuneBike(wheels, *object.GetComponent<Rigidbody>(), rig.data.value("bikeTuning", json::object()));
    handler.startsound = AudioClip::Get("bike_start", 1.0f);
    handler.bikeallSounds->GetComponent<AudioSource>()->clip = AudioClip::Get("bike_engine", 3.0f);
    object.GetComponent<MinimapMarker>()->icon = "bike";
    static constexpr Color kBikePaints[] = {{0.85f, 0.12f, 0.10f, 1}, {0.15f, 0.35f, 0.80f, 1}, {0.15f, 0.6f, 0.3f, 1}};
    // The three paints repeat: slot 3 gives 3 % 3 = 0 and wears the red of slot 0 again.
    VehicleLook::AttachBike(object, kBikePaints[slot % 3], handler.driver.get());
    auto& reset = object.AddComponent<BikeSmartReset>();
    reset.rb = object.GetComponent<Rigidbody>();
    reset.roadLayer = LayerMask::Of(kRoadLayer);
    object.AddComponent<BikeTrigger_Handler>();
}

// The helicopter goes through BikePieces, so it has the same get-in zone, drop-off, driver and
// list entry as a motorbike. HelicopterFlight and its own trigger handler are added on top.
void BuildHelicopter(Rig& rig, int slot, const json& heli) {
    GameObject& object = Child(rig.root, "Helicopter", false);
    PlaceAt(object, Point(rig.build, ContentData::Words(heli, "spawn", "HeliPad")));
    object.AddComponent<BoxCollider>().size = {2.4f, 2.5f, 8.0f};
    auto& wheels = object.AddComponent<BikeController>();
    // The skids rest on the pad; on the ground it does not drive.
    wheels.engineForce = 0;
    wheels.wheelMountHeight = -0.9f;
    BikeControl_Handler& handler = BikePieces(rig, object, slot, heli);
    handler.startsound = AudioClip::Get("rotor_start", 1.0f);
    handler.bikeallSounds->GetComponent<AudioSource>()->clip = AudioClip::Get("rotor", 3.0f);
    // Comes after BikePieces, which creates the body. TuneBike does not run for the helicopter, so
    // bikeTuning changes neither this mass nor the zero engine force above.
    object.GetComponent<Rigidbody>()->mass = 1500;
    object.GetComponent<MinimapMarker>()->icon = "helicopter";
    object.AddComponent<HelicopterFlight>();
    object.AddComponent<HelicopTrigger_Handler>();
    VehicleLook::AttachHelicopter(object, handler.driver.get());
}

// Builds the character on foot with its start point and camera. The rider is the one form of the
// player that is active from the start; every vehicle is made switched off.
void BuildRider(Rig& rig) {
    GameObject& rider = Child(rig.root, "Rider");
    rider.tag = "Player";
    auto& capsule = rider.AddComponent<CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    // A centre at half of the 1.8 height puts the capsule's bottom at y = 0. The rider's origin is
    // therefore at the feet, and a start point can lie on the ground.
    capsule.center = {0, 0.9f, 0};
    rider.AddComponent<Rigidbody>().mass = 70;
    rider.AddComponent<SkinnedMeshRenderer>();
    auto& controller = rider.AddComponent<TpsController_Custom>();
    controller._animator = &rider.AddComponent<Animator>();
    auto& poses = rider.AddComponent<RigBuilder>();
    poses.layers = {{"BoxInHands"}, {"Bag"}};
    controller._rigBuilder = &poses;
    controller._pizzaProp = &Child(rider, "PizzaBox", false);
    controller._pizzaProp->transform().SetLocalPosition({0, 1.05f, 0.42f});
    MarkerLook::Parcel(*controller._pizzaProp);
    controller._bagProp = &Child(rider, "Bag", false);
    MarkerLook::Bag(*controller._bagProp);
    // The cap goes on a local copy of style 0, so other people who wear that style do not get one.
    PersonStyle riderStyle = PersonLook::Style(0);
    riderStyle.cap = true;
    PersonLook::Attach(rider, riderStyle);
    rider.AddComponent<TpsPlayer_TriggerHandler>();
    rig.player.tpsPlayer = &rider;

    // A separate object under the root, so it stays put when the rider walks off. The rider is
    // placed from it rather than from the city point, which gives both the same pose even if that
    // point is not found.
    GameObject& start = Child(rig.root, "RiderStart");
    PlaceAt(start, Point(rig.build, ContentData::Words(rig.data, "riderStart", "TpsStart")));
    PlaceAt(rider, &start);
    rig.player.tpsSPos = &start;

    // The on-foot camera is the rider's eyes: the look-and-press ray starts at it.
    // The window shows its own view and no aim, so the ray goes where the rider
    // faces, down to a bag lid's height an arm's length or two ahead; from over
    // a shoulder and a metre back it passed beside a lid straight ahead.
    GameObject& camera = Child(rider, "TpsCam");
    camera.transform().SetLocalPosition({0, 1.6f, 0.1f});
    // At 12 degrees down the ray falls about 0.21 for each unit forward: from a height of 1.6 it
    // is near 1.6 - 2 * 0.21 = 1.18 two units ahead.
    camera.transform().SetLocalRotation(EulerDegrees(12, 0, 0));
    camera.AddComponent<VirtualCamera>();
    // Hung on the camera object rather than on the rider, as the chase cameras do it: in each case
    // the minimap camera is a child of the object stored in tpsCam, playerCam or bike_Cam.
    AddMinimapCamera(camera);
    rig.player.tpsCam = &camera;
}

// The view sits on a child, so the shake moves the picture and not the follow.
GameObject& ChaseCamera(GameObject& owner) {
    GameObject& view = Child(owner, "View");
    view.AddComponent<VirtualCamera>();
    view.AddComponent<CameraShake>();
    // Put on the owner and not on the view, so the shake does not reach the minimap.
    AddMinimapCamera(owner);
    return view;
}

// All three are made inactive, which leaves the rider's camera as the only view at first. No
// vehicle to follow is set here.
void BuildCameras(Rig& rig) {
    GameObject& vanCam = Child(rig.root, "PlayerCam", false);
    vanCam.AddComponent<CarCamera>();
    ChaseCamera(vanCam);
    rig.player.playerCam = &vanCam;

    GameObject& bikeCam = Child(rig.root, "BikeCam", false);
    bikeCam.AddComponent<BikeCamera>();
    ChaseCamera(bikeCam);
    rig.player.bike_Cam = &bikeCam;

    GameObject& csCam = Child(rig.root, "CutSceneCam", false);
    csCam.transform().SetPositionAndRotation({80, 40, -20}, EulerDegrees(30, 0, 0));
    csCam.AddComponent<VirtualCamera>().priority = kCutSceneCameraPriority;
    rig.player.CS_Cam = &csCam;
}

// The smooth speed gauge of a driving overlay, fed the speed of the vehicle in use.
void SpeedGauge(GameObject& controls, SpeedometerFeed::Vehicle reads, float maxSpeed) {
    GameObject& holder = UiFactory::Panel(controls, "SpeedGauge", true);
    UiFactory::Place(holder, UiAnchor::BottomRight, {-250, 20}, {28, 110});
    UiFactory::Backing(holder);
    auto& gauge = holder.AddComponent<SpeedBasedFill>();
    gauge.fillImage = &UiFactory::MakeImage(holder, "Fill");
    gauge.fillImage->color = UiColors::Accept;
    gauge.fillImage->fillMethod = Image::FillMethod::Vertical;
    // A child of the overlay and not of the gauge's panel, so its offset counts from the same
    // screen corner as the bar's. The bar ends 20 + 110 = 130 up, and the number starts 4 above
    // that.
    Text& number = UiFactory::MakeText(controls, "SpeedReadout");
    UiFactory::Place(number, UiAnchor::BottomRight, {-244, 134}, {110, 34});
    number.fontSize = 24;
    number.alignment = Text::Align::Right;
    auto& readout = number.gameObject().AddComponent<SpeedReadout>();
    readout.gauge = &gauge;
    readout.text = &number;
    gauge.maxSpeed = maxSpeed;
    // The speed enters through this feed and goes to the gauge, and the readout takes it from the
    // gauge. Bar and number therefore share one source.
    auto& feed = holder.AddComponent<SpeedometerFeed>();
    feed.gauge = &gauge;
    feed.reads = reads;
}

// Makes a button that calls one PlayerActivate_KVR method with arguments fixed when the button is
// made. Args is deduced both from the method and from the values passed, and the two must agree
// exactly: an int method takes an int here, and a float would not compile.
template <class... Args>
Button& Press(GameObject& parent, const std::string& name, PlayerActivate_KVR& player,
              void (PlayerActivate_KVR::*operation)(Args...), Args... args) {
    return UiFactory::MakeButton(parent, name, CallOn(player, operation, args...));
}

// A van stuck or on its side has no way back on the road: the reset offer
// restarts the level with the van or a motorbike, or gives the level up.
void BuildResetOffer(Rig& rig, GameObject& controls) {
    // The panel has to exist before the van overlay is built. Without it the return also skips the
    // ResetVan button made at the end, which would have nothing to open.
    GameManager_KVR* manager = rig.build.gameManager.get();
    if (!manager || !manager->resetbusPanel) {
        Log::Warning("Player rig: no vehicle-reset panel to offer from the van");
        return;
    }
    GameObject& offer = *manager->resetbusPanel;
    PlayerActivate_KVR& player = rig.player;
    // Does the placing, colouring and labelling the four choices share. Making the button stays
    // with each call, because three of them call the player and the fourth only closes the panel.
    auto choice = [&offer](Button& button, Vec2 at, const char* label, Color face) {
        UiFactory::Label(UiFactory::Face(UiFactory::Place(button, UiAnchor::Center, at, {250, 70}), face), label, 22);
    };
    // Centres at -135 and 135 are 270 apart, which leaves 20 between buttons 250 wide; rows 90
    // apart leave the same 20 between heights of 70.
    choice(Press(offer, "RestartWithVan", player, &PlayerActivate_KVR::TempActivator, kGarageVanChoice),
           {-135, 10}, "RESTART IN VAN", UiColors::Button);
    choice(Press(offer, "RestartOnBike", player, &PlayerActivate_KVR::TempActivator, kGarageBikeChoice),
           {135, 10}, "RESTART ON BIKE", UiColors::Button);
    choice(Press(offer, "GiveUp", player, &PlayerActivate_KVR::Laterbtn), {-135, -80}, "GIVE UP",
           UiColors::Decline);
    // The callbacks outlive this function, so they hold a Ref and test it at each press in case
    // the panel is gone by then.
    Ref<GameObject> offerRef = &offer;
    choice(UiFactory::MakeButton(offer, "Close",
                                 [offerRef] {
                                     if (offerRef) offerRef->SetActive(false);
                                 }),
           {135, -80}, "BACK", UiColors::Accept);
    Button& open = UiFactory::MakeButton(controls, "ResetVan", [offerRef] {
        if (offerRef) offerRef->SetActive(true);
    });
    UiFactory::Icon(UiFactory::Place(open, UiAnchor::BottomRight, {-140, 130}, {100, 70}), "reset");
}

// Builds the van overlay hidden, along with the seatbelt notice. Apart from the reset offer, its
// buttons only call methods of PlayerActivate_KVR, which keeps the driving rules there.
void BuildVanControls(Rig& rig, GameObject& canvas) {
    PlayerActivate_KVR& player = rig.player;
    GameObject& controls = UiFactory::Panel(canvas, "VanControls", false);
    player.playerUi = &controls;
    Button& getOut = Press(controls, "GetOut", player, &PlayerActivate_KVR::GetoutCarbtn);
    UiFactory::Label(UiFactory::Place(getOut, UiAnchor::BottomRight, {-20, 130}, {110, 70}), "GET OUT", 22);
    player.getoutcarbtn = &getOut.gameObject();
    // Along the bottom: the indicators at the two ends, the cab's switches between.
    struct Switch {
        Button& button;
        const char* label;
        const char* icon;
    };
    // The order of the entries is the order on screen from left to right, and the braces also make
    // the buttons in that order. An empty label or icon means none; neither may be null, since the
    // loop below reads the first character.
    const Switch row[] = {
        {Press(controls, "IndicatorLeft", player, &PlayerActivate_KVR::ActviateLeftIndi), "", "indicator_left"},
        {Press(controls, "IndicatorLeftOff", player, &PlayerActivate_KVR::DisableLeftIndi), "OFF", ""},
        {Press(controls, "Siren", player, &PlayerActivate_KVR::ActivateSiren, true), "", "siren"},
        {Press(controls, "Seatbelt", player, &PlayerActivate_KVR::Seatbeltbtn), "", "seatbelt"},
        {Press(controls, "EngineStart", player, &PlayerActivate_KVR::EngineStart), "ENGINE", ""},
        {Press(controls, "IndicatorRightOff", player, &PlayerActivate_KVR::DisableRghtIndi), "OFF", ""},
        {Press(controls, "IndicatorRight", player, &PlayerActivate_KVR::ActviateRightIndi), "", "indicator_right"},
    };
    constexpr float kWide = 80, kGap = 6;
    // Every switch counts with a gap and the one after the last is taken off: 7 * 86 - 6 = 596.
    const float rowWidth = std::size(row) * (kWide + kGap) - kGap;
    for (size_t i = 0; i < std::size(row); ++i) {
        // Centres start at -298 + 40 = -258 and go up by 86 to 258, so the fourth switch sits
        // exactly in the middle.
        UiFactory::Place(row[i].button, UiAnchor::Bottom,
                         {-rowWidth / 2 + kWide / 2 + static_cast<float>(i) * (kWide + kGap), 20}, {kWide, 60});
        if (*row[i].icon) UiFactory::Icon(row[i].button, row[i].icon);
        if (*row[i].label) UiFactory::Label(row[i].button, row[i].label, 20);
    }
    // Headless buttons know only presses: the pedal is two, one for each edge.
    Button& pedalDown = Press(controls, "RacePedalDown", player, &PlayerActivate_KVR::RacePointerDown);
    // Low enough that its key cap stays clear of GET OUT above it.
    UiFactory::Label(UiFactory::Face(UiFactory::Place(pedalDown, UiAnchor::BottomRight, {-20, 20}, {110, 96}),
                                     UiColors::Accept),
                     "GAS", 28);
    Button& pedalUp = Press(controls, "RacePedalUp", player, &PlayerActivate_KVR::RacePointerUP);
    UiFactory::Label(UiFactory::Place(pedalUp, UiAnchor::BottomRight, {-140, 20}, {100, 96}), "LIFT", 24);
    GameObject& steering = UiFactory::Panel(controls, "Steering", true);
    // Over the row of switches and the key caps that stand over its top.
    UiFactory::Place(steering, UiAnchor::Bottom, {0, 96}, {4 * 84 + 3 * 6, 36});
    const char* steeringLabels[] = {"WHEEL", "BUTTONS", "TILT", "STICK"};
    // The index is at once the place in the row, the label and the mode handed to
    // ChangeControllerbtn, so the labels must stay in the order of the modes. A step of 90 is a
    // width of 84 and a gap of 6; the last button ends at 3 * 90 + 84 = 354, the panel's width.
    for (int i = 0; i < 4; ++i) {
        Button& mode =
            Press(steering, "Mode_" + std::to_string(i), player, &PlayerActivate_KVR::ChangeControllerbtn, i);
        UiFactory::Label(UiFactory::Place(mode, UiAnchor::Left, {i * 90.0f, 0}, {84, 36}), steeringLabels[i], 16);
    }
    SpeedGauge(controls, SpeedometerFeed::Vehicle::Van, ContentData::Number(rig.data, "gaugeMaxKmh", 110));
    BuildResetOffer(rig, controls);

    GameObject& notice = UiFactory::Panel(canvas, "SeatbeltNotice", false);
    UiFactory::Place(notice, UiAnchor::Center, {0, 180}, {460, 56});
    UiFactory::Backing(notice, {0.6f, 0.3f, 0.05f, 0.9f});
    player.seatbeltnoti = &notice;
    player.seat_statement = &UiFactory::MakeText(notice, "Statement");
    auto& blink = notice.AddComponent<Animator>();
    // Disabled at first, so showing the notice does not make it blink until seatbeltanim is
    // switched on.
    blink.SetEnabled(false);
    player.seatbeltanim = &blink;
}

void BuildBikeControls(Rig& rig, GameObject& canvas) {
    PlayerActivate_KVR& player = rig.player;
    GameObject& controls = UiFactory::Panel(canvas, "BikeControls", false);
    player.bikeplayerUi = &controls;
    Button& getOff = Press(controls, "GetOff", player, &PlayerActivate_KVR::GetoutBikebtn);
    UiFactory::Label(UiFactory::Place(getOff, UiAnchor::BottomRight, {-20, 130}, {110, 70}), "GET OFF", 22);
    player.getoutbikebtn = &getOff.gameObject();
    // The vehicle is looked up at each press, since the one in use changes during play. With no
    // current one, or with one that has no BikeSmartReset, such as the helicopter, the press does
    // nothing.
    Button& reset = UiFactory::MakeButton(controls, "ResetBike", [ref = Ref<PlayerActivate_KVR>(player)] {
        if (!ref || !ref->CurrentbikePlayer) return;
        if (auto* reset = ref->CurrentbikePlayer->GetComponent<BikeSmartReset>()) reset->ResetBike();
    });
    UiFactory::Icon(UiFactory::Place(reset, UiAnchor::BottomRight, {-140, 130}, {100, 70}), "reset");
    SpeedGauge(controls, SpeedometerFeed::Vehicle::Bike, ContentData::Number(rig.data, "gaugeMaxKmh", 110));
}

// The only one of the three overlays that is shown from the start, to match the rider being the
// active form.
void BuildFootControls(Rig& rig, GameObject& canvas) {
    PlayerActivate_KVR& player = rig.player;
    GameObject& controls = UiFactory::Panel(canvas, "FootControls", true);
    player.tpsplayerUi = &controls;
    Button& getIn = Press(controls, "GetInVan", player, &PlayerActivate_KVR::GetinCarbtn);
    UiFactory::Label(UiFactory::Face(UiFactory::Place(getIn, UiAnchor::BottomRight, {-20, 130}, {110, 70}),
                                     UiColors::Accept),
                     "GET IN", 22);
    player.getincarbtn = &getIn.gameObject();
    // Hidden although the overlay itself is shown, as is the RIDE button below, so neither can be
    // pressed until something brings it up.
    player.getincarbtn->SetActive(false);
    // GET IN covers 20 to 130 from the right edge and RIDE begins at 140, so the two can show side
    // by side.
    Button& getOn = Press(controls, "GetOnBike", player, &PlayerActivate_KVR::GetinBike);
    UiFactory::Label(UiFactory::Face(UiFactory::Place(getOn, UiAnchor::BottomRight, {-140, 130}, {100, 70}),
                                     UiColors::Accept),
                     "RIDE", 22);
    player.getinbikebtn = &getOn.gameObject();
    player.getinbikebtn->SetActive(false);
}

// Called once for the whole rig, so all vehicles share a single tank. The FuelManager and its
// warning sound go on the tank object, and what it shows goes on the canvas.
void BuildFuel(Rig& rig, GameObject& canvas, GameObject& tank) {
    // A missing fuel entry becomes an empty object, so each value below takes the default beside
    // it. By those defaults one refill is as large as the whole tank, 100 of 100.
    const json fuelData = rig.data.value("fuel", json::object());
    auto& fuel = tank.AddComponent<FuelManager>();
    fuel.maxFuel = ContentData::Number(fuelData, "maxFuel", 100);
    fuel.consumptionRate = ContentData::Number(fuelData, "consumptionRate", 1);
    fuel.refillAmount = ContentData::Number(fuelData, "refillAmount", 100);
    fuel.lowFuelSoundInterval = ContentData::Number(fuelData, "lowFuelSoundInterval", 4);

    // The tank's gauge under the cash: a pump, the fill, and a warning light past its end.
    GameObject& bar = UiFactory::Panel(canvas, "FuelBar", false);
    fuel.fuelBarobj = &bar;
    UiFactory::Place(bar, UiAnchor::TopLeft, {20, -84}, {230, 36});
    UiFactory::Backing(bar);
    UiFactory::Place(UiFactory::MakeImage(bar, "Pump"), UiAnchor::Left, {6, 0}, {28, 28}).sprite =
        Sprite::Get("fuel");
    UiFactory::Place(UiFactory::MakeImage(bar, "Track"), UiAnchor::Left, {40, 0}, {180, 16}).color = {
        0.15f, 0.15f, 0.18f, 1};
    // Has the same place and size as the track and is made after it to lie on top, so the dark
    // track shows wherever the fill is cut short.
    fuel.fuelFillImage = &UiFactory::Place(UiFactory::MakeImage(bar, "Fill"), UiAnchor::Left, {40, 0}, {180, 16});
    fuel.fuelFillImage->color = {1, 0.6f, 0.1f, 1};
    fuel.lowFuelIndicatorImage =
        &UiFactory::Place(UiFactory::MakeImage(bar, "LowFuelIcon"), UiAnchor::Right, {36, 0}, {30, 30});
    fuel.lowFuelIndicatorImage->sprite = Sprite::Get("warning");
    fuel.lowFuelIndicatorImage->color = {1, 0.2f, 0.1f, 1};
    fuel.lowFuelIndicatorImage->gameObject().SetActive(false);
    // Does not go through PlaceInWorld as the vehicles' sounds do: the tank object does not travel
    // with the player, so a warning that faded with distance would be lost.
    fuel.lowFuelAudioSource = &tank.AddComponent<AudioSource>();
    fuel.lowFuelWarningClip = AudioClip::Get("low_fuel", 0.6f);

    GameObject& panel = UiFactory::MakeModal(canvas, "RefillPanel", {560, 300});
    fuel.refillPanel = &panel;
    UiFactory::Place(UiFactory::MakeText(panel, "Title", "Out of fuel"), UiAnchor::Center, {0, 70}, {500, 70})
        .fontSize = 44;
    // The tank binds these itself when the level starts.
    fuel.cashButton = &UiFactory::MakeButton(panel, "PayCash", nullptr);
    UiFactory::Label(UiFactory::Face(UiFactory::Place(*fuel.cashButton, UiAnchor::Center, {-130, -60}, {230, 70}),
                                     UiColors::Accept),
                     "PAY CASH");
    fuel.adButton = &UiFactory::MakeButton(panel, "WatchAd", nullptr);
    UiFactory::Label(UiFactory::Face(UiFactory::Place(*fuel.adButton, UiAnchor::Center, {130, -60}, {230, 70}),
                                     UiColors::Gold),
                     "WATCH AD");
    // Pressable once a rewarded ad is ready to play.
    fuel.adButton->gameObject().AddComponent<RewardReadyCheck>();
    // Offline with too little cash neither refill can be had: starting the level again is the way out.
    Button& giveUp = UiFactory::MakeButton(panel, "GiveUp", [] {
        // The manager is looked up at the press, so the callback keeps nothing that could be gone
        // by then. Without one the press does nothing.
        if (GameManager_KVR* manager = GameManager_KVR::instance.get()) manager->Restartbtn();
    });
    UiFactory::Label(UiFactory::Place(giveUp, UiAnchor::Center, {0, -122}, {200, 40}), "RESTART", 20);
}

// Returns the object of the first display under the canvas, counting inactive ones, or null when
// there is none; the loop never gets to a second pass.
GameObject* FindMinimap(GameplayBuild& build) {
    GameObject* canvas = build.hudCanvas.get();
    if (!canvas) return nullptr;
    for (auto* display : canvas->GetComponentsInChildren<MinimapDisplay>(true)) return &display->gameObject();
    return nullptr;
}

}  // namespace

// Needs the root and the HUD canvas, and it reads the spawn points and the game manager from the
// build, so those must be filled in before. The player component comes first because every builder
// writes into it.
void BuildPlayerRig(GameplayBuild& build) {
    CB_CHECK_OR_RETURN(build.root && build.hudCanvas, "Player rig needs the scene root and the HUD canvas");
    GameObject& root = Child(*build.root, "Player");
    GameObject& control = Child(root, "PlayerControl");
    auto& player = control.AddComponent<PlayerActivate_KVR>();
    build.playerActivate = &player;
    Rig rig{build, ContentData::Read("player.json"), root, player, 3.0f};
    // Has to come before any vehicle is built, since CutSceneObject copies the length into each
    // Timeline. It cannot be read sooner, as the data only arrives with the Rig itself; the 3
    // given there holds just until this line.
    rig.cutSceneSeconds = ContentData::Number(rig.data, "foodCutSceneSeconds", 3.0f);

    BuildRider(rig);
    const json vans = rig.data.value("vans", json::array());
    // The position in the array becomes the slot, so reordering the vans in player.json also
    // changes their paint and their default spawn names. A missing list is an empty array and
    // builds none.
    for (size_t i = 0; i < vans.size(); ++i) BuildVan(rig, static_cast<int>(i), vans[i]);
    const json bikes = rig.data.value("bikes", json::array());
    for (size_t i = 0; i < bikes.size(); ++i) BuildBike(rig, static_cast<int>(i), bikes[i]);
    // Its slot is one past the last motorbike: with two motorbikes in slots 0 and 1 it gets slot 2
    // and lands in allBikes[2]. Building it before them would shift every motorbike's index away
    // from its slot.
    if (rig.data.contains("helicopter"))
        BuildHelicopter(rig, static_cast<int>(bikes.size()), rig.data["helicopter"]);
    if (player.allPlayers.empty() || player.allBikes.empty())
        Log::Warning("Player rig: no van or no motorbike in player.json; get-in buttons will find nothing");

    // This and SpecificBike are bare objects that carry only a pose, kept apart from the spawn
    // each vehicle has for its slot.
    GameObject& specificCar = Child(root, "SpecificCar");
    PlaceAt(specificCar, Point(build, ContentData::Words(rig.data, "specificCar", "SpecificCar")));
    player.specificCar_SP = &specificCar;
    GameObject& specificBike = Child(root, "SpecificBike");
    PlaceAt(specificBike, Point(build, ContentData::Words(rig.data, "specificBike", "SpecificBike")));
    player.specificBike_SP = &specificBike;

    BuildCameras(rig);
    GameObject& canvas = *build.hudCanvas;
    BuildVanControls(rig, canvas);
    BuildBikeControls(rig, canvas);
    BuildFootControls(rig, canvas);
    BuildFuel(rig, canvas, Child(root, "FuelTank"));

    if (build.hudGroup) player.OtherUi.push_back(build.hudGroup);
    GameObject* minimap = FindMinimap(build);
    // A display already on the canvas is used first, so there are never two. A new one is made
    // only when a HUD group exists to hold it; with neither, minimapRadar is set to null.
    if (!minimap && build.hudGroup) {
        minimap = &UiFactory::Panel(*build.hudGroup, "Minimap", true);
        UiFactory::Place(*minimap, UiAnchor::BottomLeft, {20, 20}, {210, 210});
        minimap->AddComponent<MinimapDisplay>();
    }
    player.minimapRadar = minimap;
    // Can still be empty at this point; FinishPlayerRig sets it again if the build has the route
    // by then.
    player.minimapRouteHandler = build.minimapRoute;
}

// The second pass, to be called once the traffic and the coin burst are in the scene. What is
// created after this call is not picked up.
void FinishPlayerRig(GameplayBuild& build) {
    PlayerActivate_KVR* player = build.playerActivate.get();
    CB_CHECK_OR_RETURN(player && build.root, "Finishing the player rig before it was built");
    if (build.minimapRoute) player->minimapRouteHandler = build.minimapRoute;
    // Searches inactive objects as well, and may find nothing; the camera is handed over only if
    // there is a traffic system to take it.
    player->_trafficHolder = build.root->GetComponentInChildren<TrafficSystem>(true);
    // The rider's camera until the first switch of form moves the traffic with the player.
    if (player->_trafficHolder && player->tpsCam) player->_trafficHolder->SetPlayerReference(&player->tpsCam->transform());
    // Taken as it is, null included, and given to the trigger handler of every vehicle.
    CoinAnimationHandler* coins = build.coinBurst.get();
    for (auto& van : player->allPlayers)
        if (auto* handler = van ? van->GetComponent<CarTrigger_Handler>() : nullptr)
            handler->_coinAnimatonHandler = coins;
    // This list mixes motorbikes with the helicopter, which carry different trigger handlers, so
    // both kinds are looked for on each entry.
    for (auto& bike : player->allBikes) {
        if (!bike) continue;
        if (auto* handler = bike->GetComponent<BikeTrigger_Handler>()) handler->_coinAnimatonHandler = coins;
        if (auto* handler = bike->GetComponent<HelicopTrigger_Handler>())
            handler->_coinAnimatonHandler = coins;
    }
}
