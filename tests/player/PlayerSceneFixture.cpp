/*
 * Builds a small gameplay scene in code for the player's tests. SetUp lays the ground, creates the
 * mission controllers, the player control with its panels, the rider and the cameras, links them
 * by pointer, then runs one step. The Add methods extend that scene and rely on objects SetUp
 * made, so they come after it. A vehicle's slot is its index in the player's list, and the same
 * number goes into its boarding zone, its spawn point's place and the van and bike lookups.
 * Cut-scene counters gather in one shared list that CutScenePlays sums.
 */
#include "PlayerSceneFixture.h"

#include "delivery/DeliverySystem_Handler.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "mission/Vfx_Manager_KVR.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Timeline.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/minimap/MinimapDisplay.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/BikeCamera.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/CarController.h"
#include "player/BikeControl_Handler.h"
#include "player/CameraShake.h"
#include "player/CarController_Handler.h"
#include "player/CarIndex_Holder.h"
#include "player/FuelManager.h"
#include "player/HelicopterFlight.h"
#include "player/PlayerActivate_KVR.h"
#include "player/StaticClass.h"
#include "player/TpsController_Custom.h"

namespace {
// The camera object comes back switched off, with a minimap camera and a shaking view as children.
// The minimap child takes its name from PlayerActivate_KVR's own constant, so the two cannot drift
// apart.
GameObject& Camera(GameObject& parent, const std::string& name) {
    GameObject& camera = GameObject::Create(name, &parent);
    camera.AddComponent<VirtualCamera>();
    GameObject::Create(PlayerActivate_KVR::kMinimapCameraName, &camera);
    GameObject::Create("View", &camera).AddComponent<CameraShake>();
    camera.SetActive(false);
    return camera;
}

// The object is already off when callers add components to it, so a cut-scene's EnableCounter is
// attached before the object is first switched on.
GameObject& Hidden(const std::string& name, GameObject* parent) {
    GameObject& object = GameObject::Create(name, parent);
    object.SetActive(false);
    return object;
}

// The slot must be the index at which the caller then stores the vehicle, because it is written
// into the zone as carindex. The box is a trigger, so it detects overlap without blocking. Around
// a van of 2 by 2.2 by 5 it reaches 1 unit past either side and 0.5 past front and back.
GameObject& Zone(GameObject& vehicle, const char* tag, int slot) {
    GameObject& holder = GameObject::Create("Triggers", &vehicle);
    GameObject& zone = Hidden(tag, &holder);
    zone.tag = tag;
    auto& box = zone.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {4, 3, 6};
    zone.AddComponent<CarIndex_Holder>().carindex = slot;
    return zone;
}
}  // namespace

void PlayerSceneTest::SetUp() {
    GameTest::SetUp();
    auto& ground = Make("Ground");
    auto& floor = ground.AddComponent<BoxCollider>();
    floor.size = {400, 1, 400};
    // A box 1 unit high centred at -0.5 has its top face at y = 0, so heights in this scene are
    // measured from the ground.
    floor.center = {0, -0.5f, 0};

    GameObject& canvas = Make("Canvas");
    GameObject& mission = Make("Mission");
    sfx = &mission.AddComponent<Sfx_Manager_KVR>();
    effects = &Make("Effects", &mission).AddComponent<AudioSource>();
    sfx->soundEffectSource = effects;
    sfx->failsound = AudioClip::Get("fail", 1);
    sfx->cashsound = AudioClip::Get("cash", 0.5f);
    sfx->poleClip = AudioClip::Get("pole", 0.5f);
    seatbeltChime = &Make("Seatbelt", &mission).AddComponent<AudioSource>();
    seatbeltChime->clip = AudioClip::Get("seatbelt_chime", 1);
    seatbeltChime->loop = true;
    sfx->seatbelt = seatbeltChime;

    vfx = &mission.AddComponent<Vfx_Manager_KVR>();
    vfx->changeControlLoading = &Hidden("ChangeControlLoading", &canvas);
    // The text object itself stays on under the hidden overlay, so switching the parent is enough
    // to show it, and overlayShown reads the parent's flag.
    vfx->changeControl_notify = &Make("Notify", vfx->changeControlLoading.get()).AddComponent<Text>();
    failNotice = &Hidden("FailNotice", &canvas);
    vfx->FailNotificationPanel = failNotice;
    confetti = &Hidden("Confetti", &mission);
    vfx->confettiParticle = confetti;

    manager = &mission.AddComponent<GameManager_KVR>();
    manager->_sfxManager = sfx;
    startMissionPanel = &Hidden("StartMission", &canvas);
    manager->startMissionPanel = startMissionPanel;
    manager->failPanel = &Hidden("FailPanel", &canvas);
    manager->completePanel = &Hidden("CompletePanel", &canvas);

    GameObject& control = Make("PlayerControl");
    player = &control.AddComponent<PlayerActivate_KVR>();
    hud = &Make("Hud", &canvas);
    player->OtherUi.push_back(hud);
    GameObject& radar = Make("Minimap", hud);
    radar.AddComponent<MinimapDisplay>();
    player->minimapRadar = &radar;
    player->playerUi = &Hidden("VanControls", &canvas);
    player->bikeplayerUi = &Hidden("BikeControls", &canvas);
    player->tpsplayerUi = &Make("FootControls", &canvas);
    // Both boarding buttons hang under the on-foot controls, so they cannot be visible while those
    // controls are off, whatever their own flag says.
    player->getincarbtn = &Hidden("GetInVan", player->tpsplayerUi.get());
    player->getinbikebtn = &Hidden("GetOnBike", player->tpsplayerUi.get());
    player->seatbeltnoti = &Hidden("SeatbeltNotice", &canvas);
    player->seat_statement = &Make("Statement", player->seatbeltnoti.get()).AddComponent<Text>();
    player->seatbeltanim = &player->seatbeltnoti->AddComponent<Animator>();
    player->seatbeltanim->SetEnabled(false);

    rider = &Make("Rider");
    rider->tag = "Player";
    rider->transform().SetPosition({0, 0.1f, 0});
    auto& capsule = rider->AddComponent<CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    // With height 1.8 and centre 0.9 the capsule's bottom is at the rider's origin. Placed at y =
    // 0.1, the rider starts just above the ground instead of inside it.
    capsule.center = {0, 0.9f, 0};
    rider->AddComponent<Rigidbody>().mass = 70;
    riderControl = &rider->AddComponent<TpsController_Custom>();
    player->tpsPlayer = rider;
    player->tpsSPos = &Make("RiderStart");
    // This camera is a child of the rider and moves with it, while the other three belong to the
    // player control object.
    player->tpsCam = &Camera(*rider, "TpsCam");
    // Camera returns its object switched off, so this call leaves the on-foot view as the one
    // active camera at the start.
    player->tpsCam->SetActive(true);
    player->playerCam = &Camera(control, "PlayerCam");
    player->playerCam->AddComponent<CarCamera>();
    player->bike_Cam = &Camera(control, "BikeCam");
    player->bike_Cam->AddComponent<BikeCamera>();
    player->CS_Cam = &Camera(control, "CutSceneCam");
    player->specificCar_SP = &Make("SpecificCar");
    player->specificCar_SP->transform().SetPositionAndRotation({50, 0, 50}, EulerDegrees(0, 90, 0));
    player->specificBike_SP = &Make("SpecificBike");
    player->specificBike_SP->transform().SetPositionAndRotation({-50, 0, 50}, EulerDegrees(0, 180, 0));
    // The step comes last so that the scene first runs with its references set. Whatever an Add
    // method creates later has not been through this step, so a test must step again before
    // relying on it.
    Step();
}

GameObject& PlayerSceneTest::AddVan(const Vec3& spawn) {
    // Read before the van is pushed, so it equals the index the van will get: the first van is 0,
    // the second 1.
    const int slot = static_cast<int>(player->allPlayers.size());
    GameObject& object = Make("Van_" + std::to_string(slot));
    object.tag = "Player";
    // The box is 2.2 high with no centre offset, so its bottom lies 1.1 below the origin. A lift
    // of 1.2 leaves 0.1 of clearance above the spawn height.
    object.transform().SetPosition(spawn + Vec3(0, 1.2f, 0));
    object.AddComponent<BoxCollider>().size = {2, 2.2f, 5};
    auto& body = object.AddComponent<Rigidbody>();
    body.mass = 1500;
    body.drag = 0.01f;
    object.AddComponent<CarController>().wheelMountHeight = -0.6f;
    object.AddComponent<AudioSource>().clip = AudioClip::Get("van_door", 0.5f);
    auto& marker = object.AddComponent<MinimapMarker>();
    marker.SetEnabled(false);
    auto& handler = object.AddComponent<CarController_Handler>();
    handler._rigid = &body;
    handler.triggerGetin = &Zone(object, "Getin", slot);
    handler.tpsPos_Car = &Make("DropOff", &object);
    // The -1.2 cancels the lift given to the van, which puts the drop-off point at spawn height,
    // 2.5 units to one side and clear of the body's half width of 1.
    handler.tpsPos_Car->transform().SetLocalPosition({-2.5f, -1.2f, 0});
    handler.driver = &Hidden("Driver", &object);
    handler.sirenobj = &Hidden("Siren", &object);
    handler.CutScene = &Hidden("CutScene", &object);
    handler.CutScene->AddComponent<Timeline>().duration = 1;
    cutScenes.push_back(&handler.CutScene->AddComponent<EnableCounter>());
    player->allPlayers.push_back(&object);
    // One spawn point is added per van, so spawnPositions and allPlayers stay parallel. Pushing to
    // one list without the other would pair later vans with the wrong point.
    GameObject& point = Make("VanSpawn_" + std::to_string(slot));
    point.transform().SetPosition(spawn + Vec3(0, 1.2f, 0));
    player->spawnPositions.push_back(&point);
    return object;
}

namespace {
// Holds what motorbikes and the helicopter share. It does not store the object, so the caller must
// pass the current size of allBikes as the slot and push the object afterwards.
BikeControl_Handler& BikePieces(GameObject& object, int slot) {
    object.tag = "Player";
    auto& body = object.AddComponent<Rigidbody>();
    // A kinematic body is not moved by gravity or forces, so unlike a van the vehicle stays where
    // it was placed until something clears this flag.
    body.isKinematic = true;
    body.drag = 0.01f;
    object.AddComponent<MinimapMarker>().SetEnabled(false);
    auto& handler = object.AddComponent<BikeControl_Handler>();
    handler._rigid = &body;
    handler.triggerGetin = &Zone(object, "GetinBike", slot);
    handler.tpsPos_Car = &GameObject::Create("DropOff", &object);
    handler.tpsPos_Car->transform().SetLocalPosition({-1.5f, -0.6f, 0});
    handler.driver = &Hidden("Driver", &object);
    handler.bikeallSounds = &Hidden("Sounds", &object);
    handler.enginestart = &object.AddComponent<AudioSource>();
    handler.startsound = AudioClip::Get("bike_start", 1);
    handler.CutScene = &Hidden("CutScene", &object);
    handler.CutScene->AddComponent<Timeline>().duration = 1;
    return handler;
}
}  // namespace

GameObject& PlayerSceneTest::AddBike(const Vec3& spawn) {
    const int slot = static_cast<int>(player->allBikes.size());
    GameObject& object = Make("Bike_" + std::to_string(slot));
    // Half the box height is 0.6, so a lift of 0.7 again leaves 0.1 of clearance.
    object.transform().SetPosition(spawn + Vec3(0, 0.7f, 0));
    object.AddComponent<BoxCollider>().size = {0.6f, 1.2f, 2};
    object.AddComponent<BikeController>().wheelMountHeight = -0.3f;
    auto& handler = BikePieces(object, slot);
    // The counter is attached here and not in BikePieces, so a helicopter's cut-scene adds nothing
    // to CutScenePlays.
    cutScenes.push_back(&handler.CutScene->AddComponent<EnableCounter>());
    player->allBikes.push_back(&object);
    GameObject& point = Make("BikeSpawn_" + std::to_string(slot));
    point.transform().SetPosition(spawn + Vec3(0, 0.7f, 0));
    player->bikespawnPositions.push_back(&point);
    return object;
}

// The helicopter goes into the bike lists and takes the next bike slot, so after one AddBike it is
// reached with bike(1).
GameObject& PlayerSceneTest::AddHelicopter(const Vec3& spawn) {
    const int slot = static_cast<int>(player->allBikes.size());
    GameObject& object = Make("Helicopter");
    object.transform().SetPosition(spawn + Vec3(0, 1.3f, 0));
    object.AddComponent<BoxCollider>().size = {2.4f, 2.5f, 8};
    // With zero engine force the bike controller has no drive of its own to add to
    // HelicopterFlight.
    object.AddComponent<BikeController>().engineForce = 0;
    BikePieces(object, slot);
    object.AddComponent<HelicopterFlight>();
    player->allBikes.push_back(&object);
    GameObject& point = Make("HeliPad");
    point.transform().SetPosition(spawn + Vec3(0, 1.3f, 0));
    player->bikespawnPositions.push_back(&point);
    return object;
}

Level_KVR& PlayerSceneTest::AddLevel(int stops) {
    GameObject& object = Make("Levels");
    levelScript = &object.AddComponent<Level_KVR>();
    // The tests call the level's operations themselves; its own start would open the level.
    levelScript->SetEnabled(false);
    ::level entry;
    entry.levelObj = &Make("LevelObjects");
    for (int i = 0; i < stops; ++i) {
        busStop stop;
        stop.busStopobj = &Hidden("Stop_" + std::to_string(i), nullptr);
        // The parking point is a child of the hidden stop, so it becomes active in the scene
        // together with that stop.
        stop.parkingPoint = &Make("Parking_" + std::to_string(i), stop.busStopobj.get());
        // Looping over the addresses of the two fields lets one body fill both halves. The
        // cut-scenes are not children of the stop, so hiding the stop does not hide them.
        for (auto* half : {&stop.Cs_before_level1, &stop.Cs_before_level2}) {
            GameObject& cutScene = Hidden("FoodCutScene_" + std::to_string(i), nullptr);
            cutScene.AddComponent<Timeline>().duration = 1;
            // Counting the first half alone makes a stop that plays both halves add one to
            // CutScenePlays, not two.
            if (half == &stop.Cs_before_level1) cutScenes.push_back(&cutScene.AddComponent<EnableCounter>());
            *half = &cutScene;
        }
        entry.BusStops.push_back(stop);
    }
    // push_back stores a copy, so the entry has to be complete, stops included, before this line.
    levelScript->allLevels.push_back(entry);
    // These two are static and outlive a single test, so they are reset here to point at index 0,
    // where the first level was stored.
    StaticClass::mission_no = 0;
    Level_KVR::seletedLevelIndex = 0;
    return *levelScript;
}

DeliverySystem_Handler& PlayerSceneTest::AddOrderCycle() {
    GameObject& object = Make("Orders");
    orders = &object.AddComponent<DeliverySystem_Handler>();
    // Panel and button sit under the HUD, so they disappear with it even when their own flags are
    // on.
    orders->deliverySystemUI = &Hidden("OrderPanel", hud);
    orders->pickupButton = &Hidden("Pickup", hud).AddComponent<Button>();
    return *orders;
}

FuelManager& PlayerSceneTest::AddFuel() {
    GameObject& object = Make("FuelTank");
    auto& fuel = object.AddComponent<FuelManager>();
    fuel.fuelBarobj = &Hidden("FuelBar", hud);
    fuel.refillPanel = &Hidden("RefillPanel", hud);
    return fuel;
}

CarController_Handler& PlayerSceneTest::van(int slot) const {
    return *player->allPlayers.at(slot)->GetComponent<CarController_Handler>();
}

// Slots follow the order of adding, counted across motorbikes and helicopters together.
BikeControl_Handler& PlayerSceneTest::bike(int slot) const {
    return *player->allBikes.at(slot)->GetComponent<BikeControl_Handler>();
}

size_t PlayerSceneTest::EffectPlays(const std::string& clip) const { return effects->playCount(clip); }

std::string PlayerSceneTest::overlayText() const { return vfx->changeControl_notify->text; }

bool PlayerSceneTest::overlayShown() const { return vfx->changeControlLoading->activeSelf(); }

// Sums switch-ons, not distinct objects: a van's cut-scene enabled twice and a stop's first half
// enabled once give 3.
int PlayerSceneTest::CutScenePlays() const {
    int plays = 0;
    for (auto* counter : cutScenes) plays += counter->enables;
    return plays;
}
