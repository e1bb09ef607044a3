/*
 * Builds the garage's displays from the shop lists: vehicles and riders round a turntable,
 * characters on one stand and guns on another. The lists are walked in order, so index i in a shop
 * list is index i in the matching vectors of the result. Display roots, models and shadows start
 * switched off. To show an item, a caller switches on its display root and its model, and for a
 * vehicle or rider the shadow of the same index too.
 */
#include "content/GarageShowroom.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "content/look/LookParts.h"
#include "content/look/PersonLook.h"
#include "content/look/VehicleLook.h"
#include "platform/camera/FollowRig.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/Transform.h"
#include "player/PlayerActivate_KVR.h"

namespace {
// The two stands lie 40 to either side of the scene's middle, well beyond the range of 18 that
// Lamp sets, so one display's lamp doesn't light another.
constexpr Vec3 kTurntable{0, 0, 2};
constexpr Vec3 kRiderSpot{-3.4f, 0, 1.2f};
constexpr Vec3 kCharacterStand{40, 0, 0};
constexpr Vec3 kGunStand{-40, 0, 0};
// The vehicles' origins ride this high over their wheels' contact.
constexpr float kBikeOrigin = 0.93f, kVanOrigin = 1.35f;

// `at` is local to the parent. `active` is the node's own flag: an active node stays hidden while
// a parent is off.
GameObject& Node(GameObject& parent, const std::string& name, Vec3 at, bool active = true) {
    GameObject& node = GameObject::Create(name, &parent);
    node.transform().SetLocalPosition(at);
    node.SetActive(active);
    return node;
}

// Callers count on `height` as the level of the top above `at`: the turntable is 0.1 high, and its
// vehicle spots are set 0.1 above kTurntable. Change the two together.
void Floor(GameObject& parent, const std::string& name, Vec3 at, float radius, float height, Color color) {
    MeshBuilder mesh(name);
    mesh.Paint(color).Cylinder({0, 0, 0}, radius, height, 40);
    LookParts::Attach(Node(parent, name, at), name, mesh.Build(), LookParts::Painted());
}

// A dark disc on the floor under an item.
GameObject& Shadow(GameObject& parent, const std::string& name, Vec3 at, float radius) {
    // The lift of 0.12 puts the disc 0.02 above the turntable's top at 0.1, so it is neither
    // buried nor level with that surface.
    GameObject& shadow = Node(parent, name, at + Vec3{0, 0.12f, 0}, false);
    MeshBuilder mesh(name);
    mesh.Paint({0.05f, 0.05f, 0.06f, 1}).Cylinder({0, 0, 0}, radius, 0.01f, 24);
    LookParts::Attach(shadow, "Disc", mesh.Build(), LookParts::Painted()).castShadows = false;
    return shadow;
}

// The callers hang the camera from the scene root, not from its stand, so switching the stand off
// leaves the camera object as it is. `at` and `lookAt` must differ, as the aim is the direction
// between them.
VirtualCamera& StandCamera(GameObject& parent, const std::string& name, Vec3 at, Vec3 lookAt) {
    GameObject& object = GameObject::Create(name, &parent);
    object.transform().SetPositionAndRotation(at, LookRotation(lookAt - at));
    auto& camera = object.AddComponent<VirtualCamera>();
    camera.priority = 0;
    return camera;
}

void Lamp(GameObject& parent, Vec3 at) {
    auto& light = Node(parent, "Lamp", at).AddComponent<Light>();
    light.type = LightType::Point;
    light.range = 18;
    light.intensity = 1.2f;
}

// The muzzle points along +z, which the gun stand's quarter turn relies on. A kind without a case
// here gives a mesh with no boxes, so a new GunKind needs one.
std::shared_ptr<Mesh> GunMesh(const GarageData::Item& item) {
    MeshBuilder mesh(item.name);
    const Color metal = item.paint, dark{0.08f, 0.08f, 0.09f, 1}, wood{0.45f, 0.28f, 0.14f, 1};
    switch (item.gun) {
        case GarageData::GunKind::Pistol:
            mesh.Paint(metal).Box({0, 0.08f, 0.05f}, {0.05f, 0.06f, 0.26f});
            mesh.Paint(dark).Box({0, -0.02f, -0.04f}, {0.045f, 0.16f, 0.06f});
            break;
        case GarageData::GunKind::Shotgun:
            mesh.Paint(metal).Box({0, 0.06f, 0.2f}, {0.06f, 0.06f, 0.8f});
            mesh.Paint(wood).Box({0, 0.02f, -0.35f}, {0.06f, 0.12f, 0.35f}).Box({0, 0.0f, 0.3f}, {0.07f, 0.06f, 0.25f});
            break;
        case GarageData::GunKind::Smg:
            mesh.Paint(metal).Box({0, 0.06f, 0.05f}, {0.07f, 0.1f, 0.4f}).Box({0, 0.07f, 0.33f}, {0.03f, 0.03f, 0.18f});
            mesh.Paint(dark).Box({0, -0.08f, 0.1f}, {0.04f, 0.2f, 0.05f}).Box({0, -0.04f, -0.08f}, {0.045f, 0.14f, 0.06f});
            break;
        case GarageData::GunKind::Rifle:
            mesh.Paint(metal).Box({0, 0.06f, 0.25f}, {0.06f, 0.08f, 0.9f}).Box({0, 0.06f, 0.8f}, {0.03f, 0.03f, 0.3f});
            mesh.Paint(dark).Box({0, 0.14f, 0.2f}, {0.05f, 0.05f, 0.3f}).Box({0, 0.11f, 0.2f}, {0.02f, 0.04f, 0.04f});
            mesh.Paint(wood).Box({0, 0.02f, -0.4f}, {0.06f, 0.14f, 0.35f});
            break;
    }
    return mesh.Build();
}

// The vehicles all stand on the turntable's middle, one at a time; the riders beside it.
void BuildVehiclesAndRiders(GarageShowroom& room, GameObject& sceneRoot, const GarageData::Shops& shops) {
    GameObject& root = Node(sceneRoot, "VehicleDisplay", {0, 0, 0}, false);
    room.vehicleRoot = &root;
    Floor(root, "Turntable", kTurntable, 3.6f, 0.1f, {0.25f, 0.25f, 0.30f, 1});
    Floor(root, "RiderMat", kRiderSpot, 1.0f, 0.06f, {0.35f, 0.20f, 0.12f, 1});
    Lamp(root, kTurntable + Vec3{2, 6, -4});
    room.turntable = &Node(root, "TurntableMiddle", kTurntable);
    room.riderSpot = &Node(root, "RiderSpot", kRiderSpot);
    for (size_t i = 0; i < shops.vehicles.size(); ++i) {
        const std::string n = std::to_string(i);
        // An entry is the van by its place in the list, not by its data. Reordering the vehicles
        // without changing kGarageVan gives another entry the van's look, height and shadow.
        const bool van = static_cast<int>(i) == PlayerActivate_KVR::kGarageVan;
        GameObject& spot = Node(root, "VehicleSpot_" + n, kTurntable + Vec3{0, 0.1f, 0});
        // Turned to show the front three-quarters to the camera's first place.
        spot.transform().SetLocalRotation(glm::angleAxis(glm::radians(150.0f), kUp));
        room.vehicleShadows.push_back(&Shadow(root, "VehicleShadow_" + n, kTurntable, van ? 2.6f : 1.2f));
        // The origin is raised so that the wheels meet the turntable: a bike's ends 0.1 + 0.93 =
        // 1.03 above kTurntable, the van's 0.1 + 1.35 = 1.45. The spot stays active; the model is
        // what gets switched.
        GameObject& model = Node(spot, "Vehicle_" + n, {0, van ? kVanOrigin : kBikeOrigin, 0}, false);
        if (van)
            VehicleLook::AttachVan(model, shops.vehicles[i].paint, nullptr, nullptr);
        else
            VehicleLook::AttachBike(model, shops.vehicles[i].paint, nullptr);
        room.vehicles.push_back(&model);
    }
    for (size_t i = 0; i < shops.riders.size(); ++i) {
        const std::string n = std::to_string(i);
        // 0.06 is the mat's height, so the spot lies on its top. The rider below hangs from the
        // display root and doesn't inherit this spot's height or turn.
        GameObject& spot = Node(root, "RiderSpot_" + n, kRiderSpot + Vec3{0, 0.06f, 0});
        spot.transform().SetLocalRotation(glm::angleAxis(glm::radians(200.0f), kUp));
        room.riderSpots.push_back(&spot);
        room.riderShadows.push_back(&Shadow(root, "RiderShadow_" + n, kRiderSpot, 0.5f));
        GameObject& rider = Node(root, "Rider_" + n, kRiderSpot, false);
        // A copy, since the shop data is const; each rider gets a cap, whatever the entry says.
        PersonStyle style = shops.riders[i].person;
        style.cap = true;
        PersonLook::Attach(rider, style);
        room.riders.push_back(&rider);
    }
}

// A stand far from the turntable, its items in a row of one at a time on a plinth.
GameObject& Stand(GameObject& sceneRoot, const std::string& name, Vec3 at, float plinthRadius, float plinthHeight) {
    GameObject& root = Node(sceneRoot, name, at, false);
    Floor(root, "Floor", {0, 0, 0}, 6, 0.1f, {0.22f, 0.24f, 0.30f, 1});
    Floor(root, "Plinth", {0, 0, 0}, plinthRadius, plinthHeight, {0.55f, 0.55f, 0.60f, 1});
    Lamp(root, {1.5f, 4, -3});
    return root;
}
}  // namespace

GarageShowroom BuildGarageShowroom(GameObject& sceneRoot, const GarageData::Shops& shops) {
    GarageShowroom room;
    BuildVehiclesAndRiders(room, sceneRoot, shops);

    GameObject& characters = Stand(sceneRoot, "CharacterDisplay", kCharacterStand, 0.9f, 0.2f);
    room.characterRoot = &characters;
    for (size_t i = 0; i < shops.characters.size(); ++i) {
        // 0.2 is the plinth height passed to Stand above, which sets the character's origin on its
        // top; change both together.
        GameObject& person = Node(characters, "Character_" + std::to_string(i), {0, 0.2f, 0}, false);
        person.transform().SetLocalRotation(glm::angleAxis(glm::radians(200.0f), kUp));
        PersonLook::Attach(person, shops.characters[i].person);
        room.characters.push_back(&person);
    }
    room.characterCam = &StandCamera(sceneRoot, "CharacterCam", kCharacterStand + Vec3{1.6f, 1.7f, -5.4f},
                                     kCharacterStand + Vec3{0, 1.35f, 0});

    GameObject& guns = Stand(sceneRoot, "GunDisplay", kGunStand, 0.35f, 1.0f);
    room.gunRoot = &guns;
    for (size_t i = 0; i < shops.guns.size(); ++i) {
        GameObject& gun = Node(guns, "Gun_" + std::to_string(i), {0, 1.2f, 0}, false);
        // Side on to the camera, muzzle to the right.
        gun.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), kUp));
        // Twice life size, so a pistol reads from across the stand.
        gun.transform().SetLocalScale(Vec3{2});
        LookParts::Attach(gun, "Model", GunMesh(shops.guns[i]), LookParts::Painted());
        room.guns.push_back(&gun);
    }
    room.gunCam = &StandCamera(sceneRoot, "GunCam", kGunStand + Vec3{0, 1.9f, -2.6f}, kGunStand + Vec3{0, 1.3f, 0});
    return room;
}
