/*
 * Builds the vehicles' bodies from boxes and animates their moving parts and lamps. The Attach
 * functions for the van and the bike bake the fixed shapes into one mesh, hang wheels on mounts,
 * and record wheels, mounts, lights and lamp materials in a WheelsAndLamps, whose Update reads the
 * controller each frame and writes rotations and glow. The helicopter does the same through
 * RotorSpin. AttachCar adds neither, so its wheels and lamps stay as built. Seated people come
 * from PersonLook.
 */
#include "content/look/VehicleLook.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "content/look/LookParts.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"
#include "player/HelicopterFlight.h"

namespace {
constexpr Color kTyre{0.07f, 0.07f, 0.08f, 1};
constexpr Color kRim{0.62f, 0.63f, 0.66f, 1};
constexpr Color kGlass{0.12f, 0.18f, 0.26f, 1};
constexpr Color kTrim{0.16f, 0.16f, 0.18f, 1};
constexpr Color kOff{0, 0, 0, 1};
constexpr float kBlinkSeconds = 0.4f;  // half of one indicator blink

Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

using LookParts::Detail;

// A wheel standing on edge with its axle along x, centred at the origin.
std::shared_ptr<Mesh> Wheel(float radius, float width, Detail detail) {
    const bool full = detail == Detail::Full;
    MeshBuilder mesh(full ? "Wheel" : "Wheel far");
    const glm::mat4 onEdge = glm::rotate(glm::mat4(1), glm::radians(90.0f), kForward);
    // Matrices apply from the right: the cylinder, which starts at its base, is first moved down
    // half its width and then tipped from y onto x. In the other order the wheel would sit off its
    // axle.
    mesh.Place(onEdge * glm::translate(glm::mat4(1), {0, -width / 2, 0}));
    mesh.Paint(kTyre).Cylinder({0, 0, 0}, radius, width, full ? 16 : 8);
    // Starts 1 cm early and runs 2 cm longer than the tyre, so the rim shows on both faces.
    mesh.Paint(kRim).Cylinder({0, -0.01f, 0}, radius * 0.55f, width + 0.02f, full ? 10 : 6);
    if (!full) return mesh.Build();
    // Spokes, so the turning can be seen.
    mesh.Paint(Scale(kRim, 0.6f));
    // Sticks out 1 cm beyond the rim on each side. Its half length, 0.525 of the radius, stays
    // within the rim's 0.55.
    mesh.Box({0, width / 2, 0}, {radius * 1.05f, width + 0.04f, radius * 0.16f});
    mesh.Box({0, width / 2, 0}, {radius * 0.16f, width + 0.04f, radius * 1.05f});
    return mesh.Build();
}

// One vehicle's wheels share their meshes.
struct Tyres {
    std::shared_ptr<Mesh> full, far;
    Tyres(float radius, float width) : full(Wheel(radius, width, Detail::Full)), far(Wheel(radius, width, Detail::Far)) {}
    void On(GameObject& wheel) const { LookParts::Attach(wheel, "Tyre", full, LookParts::Painted()).farMesh = far; }
};

// Makes an object with no mesh of its own, to serve as a pivot or as the holder of a light.
GameObject& Part(GameObject& parent, const char* name, Vec3 at) {
    GameObject& part = GameObject::Create(name, &parent);
    part.transform().SetLocalPosition(at);
    return part;
}

// The glow is the starting share of the colour given off; Update later overwrites it on the
// materials kept in WheelsAndLamps.
std::shared_ptr<Material> Lamp(const char* name, Color color, float glow) {
    return LookParts::Glowing(name, color, Scale(color, glow));
}

// Gets no rotation of its own, so it points where its parent does and turns with it.
Light& Headlight(GameObject& parent, Vec3 at) {
    GameObject& lamp = Part(parent, "Headlight", at);
    auto& light = lamp.AddComponent<Light>();
    light.type = LightType::Spot;
    light.range = 16;
    light.intensity = 1.4f;
    light.color = {1.0f, 0.95f, 0.85f, 1};
    return light;
}

// An unlit lamp keeps 5 % of its colour. An empty pointer means the vehicle has no such lamp and
// is skipped.
void Blink(const std::shared_ptr<Material>& lamp, bool on, Color color) {
    if (lamp) lamp->emissive = on ? color : Scale(color, 0.05f);
}
}  // namespace

void WheelsAndLamps::Update() {
    float speed = 0, steer = 0, brake = 0, throttle = 0;
    bool running = true;
    IndicatorMode indicators = IndicatorMode::Off;
    // The car wins if both are set. With neither, speed and steering stay zero and running stays
    // true, so the headlights are on. A bike has no indicator mode here, and canControl takes the
    // place of a running engine.
    if (car) {
        speed = car->forwardSpeed();
        steer = car->steer();
        brake = car->brake();
        throttle = car->throttle();
        running = car->engineRunning();
        indicators = car->indicatorMode;
    } else if (bike) {
        speed = bike->forwardSpeed();
        steer = bike->steer();
        brake = bike->brake();
        throttle = bike->throttle();
        running = bike->canControl();
    }
    // Dividing by 3.6 turns km/h into m/s, and dividing by the radius gives radians per second: 36
    // km/h on a 0.4 m wheel is 25 rad/s, or 0.5 rad in 0.02 s. The floor of 0.05 prevents division
    // by zero, and fmod keeps the angle small, with its sign when reversing.
    spin_ = std::fmod(spin_ + speed / 3.6f / std::max(wheelRadius, 0.05f) * Time::deltaTime(), glm::two_pi<float>());
    for (auto& wheel : wheels)
        if (wheel) wheel->transform().SetLocalRotation(glm::angleAxis(spin_, kRight));
    // Steering goes on the mount and spin on the wheel below it. On a single object each of these
    // calls would overwrite the other's rotation.
    for (auto& pivot : steering)
        if (pivot) pivot->transform().SetLocalRotation(glm::angleAxis(glm::radians(steer * steerDegrees), kUp));

    // Reverse throttle counts as braking only while still rolling forward faster than 1, so
    // backing away from a standstill doesn't light the lamps.
    const bool braking = brake > 0.05f || (throttle < -0.05f && speed > 1);
    // Released brakes leave a dim red, so the lamps double as tail lights.
    if (brakeLights) brakeLights->emissive = braking ? Color{1.0f, 0.08f, 0.05f, 1} : Color{0.35f, 0.02f, 0.02f, 1};
    // On for the first 0.4 s of every 0.8: at 1.0 s the remainder is 0.2 and lit, at 1.3 s it is
    // 0.5 and dark. Both sides use this value, so with All they flash in step.
    const bool lit = std::fmod(Time::time(), 2 * kBlinkSeconds) < kBlinkSeconds;
    const Color amber{1.0f, 0.6f, 0.05f, 1};
    Blink(leftIndicators, lit && (indicators == IndicatorMode::Left || indicators == IndicatorMode::All), amber);
    Blink(rightIndicators, lit && (indicators == IndicatorMode::Right || indicators == IndicatorMode::All), amber);
    for (auto& light : headlights)
        if (light) light->SetEnabled(running);
    // The two colours take opposite halves of the blink, so one of them is lit at any moment.
    Blink(sirenRed, lit, {1, 0.1f, 0.1f, 1});
    Blink(sirenBlue, !lit, {0.15f, 0.35f, 1, 1});
}

void RotorSpin::Update() {
    // Radians per second, about four and a half turns. Without a flight component, or without
    // control, the rotor runs down to rest.
    const float target = flight && flight->canControl ? 28.0f : 0.0f;
    // Closes 80 % of the gap per second at the current rate, so spinning up takes a few seconds;
    // after 1.25 s it has reached roughly 63 %.
    speed_ += (target - speed_) * std::clamp(0.8f * Time::deltaTime(), 0.0f, 1.0f);
    angle_ = std::fmod(angle_ + speed_ * Time::deltaTime(), glm::two_pi<float>());
    if (mainRotor) mainRotor->transform().SetLocalRotation(glm::angleAxis(angle_, kUp));
    if (tailRotor) tailRotor->transform().SetLocalRotation(glm::angleAxis(angle_ * 1.6f, kRight));
}

namespace VehicleLook {

void AttachVan(GameObject& van, Color paint, GameObject* siren, GameObject* driver) {
    // Heights are relative to the van's origin, which lies 0.95 + 0.4 = 1.35 m above the bottom of
    // the tyres. Body parts are measured up from kBottom.
    constexpr float kWheelY = -0.95f, kRadius = 0.4f, kBottom = -0.85f;
    MeshBuilder body("Van");
    body.Paint(paint);
    body.Box({0, kBottom + 1.05f, -0.45f}, {2.0f, 2.1f, 3.9f});  // cargo box
    body.Box({0, kBottom + 0.65f, 1.9f}, {1.96f, 1.3f, 1.1f});   // bonnet and cab below the windows
    body.Box({0, kBottom + 1.65f, 1.7f}, {1.9f, 0.9f, 0.7f});    // cab roof
    body.Paint({0.95f, 0.45f, 0.08f, 1});
    // The van's side is at 1.0 and the stripe reaches 1.015, so it stands clear of the paint
    // instead of flickering in the same plane.
    for (float side : {-1.0f, 1.0f}) body.Box({side * 1.005f, kBottom + 0.9f, -0.45f}, {0.02f, 0.35f, 3.7f});
    body.Paint(kGlass);
    // Leans back 0.15 over a height of 0.75. That slope of 0.2 is the y part of the normal, so
    // change them together.
    body.Quad({-0.9f, kBottom + 1.25f, 2.2f}, {0.9f, kBottom + 1.25f, 2.2f}, {0.9f, kBottom + 2.0f, 2.05f},
              {-0.9f, kBottom + 2.0f, 2.05f}, glm::normalize(Vec3(0, 0.2f, 1)));
    for (float side : {-1.0f, 1.0f})
        body.Quad({side * 0.99f, kBottom + 1.3f, 1.45f}, {side * 0.99f, kBottom + 1.3f, 2.15f},
                  {side * 0.99f, kBottom + 1.95f, 2.05f}, {side * 0.99f, kBottom + 1.95f, 1.45f}, {side, 0, 0});
    body.Paint(kTrim);
    body.Box({0, kBottom + 0.2f, 2.47f}, {2.04f, 0.3f, 0.12f});   // front bumper
    body.Box({0, kBottom + 0.2f, -2.42f}, {2.04f, 0.3f, 0.12f});  // rear bumper
    body.Box({0, kBottom + 0.55f, 2.46f}, {1.1f, 0.35f, 0.04f});  // grille
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.5f, 1.5f}) body.Box({x, kWheelY + 0.25f, z}, {0.3f, 0.45f, 1.0f});  // wheel arches
    LookParts::Attach(van, "Body", body.Build(), LookParts::Painted());

    auto& drive = van.AddComponent<WheelsAndLamps>();
    // Looked up once, so the controller has to be on the van before this call.
    drive.car = van.GetComponent<CarController>();
    // Must equal the radius of the tyres built below, or the wheels would seem to slip over the
    // ground.
    drive.wheelRadius = kRadius;
    const Tyres tyres(kRadius, 0.28f);
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.5f, 1.5f}) {
            GameObject& mount = Part(van, z > 0 ? "FrontWheelMount" : "RearWheelMount", {x, kWheelY, z});
            GameObject& wheel = Part(mount, "Wheel", {0, 0, 0});
            tyres.On(wheel);
            drive.wheels.push_back(&wheel);
            // Only the mounts in front of the origin steer; the rear ones just carry their wheels.
            if (z > 0) drive.steering.push_back(&mount);
        }
    // Copied once. Without a controller the component keeps its own default.
    if (drive.car) drive.steerDegrees = drive.car->maxSteerAngle;

    // Kept out of the body mesh because each group needs a material whose glow can change without
    // the rest.
    MeshBuilder front("Headlamps"), rear("BrakeLamps"), left("LeftIndicators"), right("RightIndicators");
    for (float x : {-0.72f, 0.72f}) front.Box({x, kBottom + 0.55f, 2.46f}, {0.36f, 0.2f, 0.05f});
    for (float x : {-0.82f, 0.82f}) rear.Box({x, kBottom + 0.6f, -2.41f}, {0.25f, 0.35f, 0.05f});
    // Front and rear lamps of a side share one mesh and one material, so they blink together.
    left.Box({-0.98f, kBottom + 0.55f, 2.44f}, {0.1f, 0.14f, 0.06f}).Box({-0.96f, kBottom + 0.95f, -2.41f}, {0.12f, 0.14f, 0.05f});
    right.Box({0.98f, kBottom + 0.55f, 2.44f}, {0.1f, 0.14f, 0.06f}).Box({0.96f, kBottom + 0.95f, -2.41f}, {0.12f, 0.14f, 0.05f});
    LookParts::Attach(van, "Headlamps", front.Build(), Lamp("Headlamp", {1, 1, 0.92f, 1}, 0.9f)).castShadows = false;
    // The component and the mesh attached below are given the same material, which is how Update
    // reaches the lamp.
    drive.brakeLights = Lamp("BrakeLamp", {0.8f, 0.05f, 0.05f, 1}, 0.4f);
    drive.leftIndicators = Lamp("Indicator", {1, 0.6f, 0.05f, 1}, 0.05f);
    drive.rightIndicators = Lamp("Indicator", {1, 0.6f, 0.05f, 1}, 0.05f);
    LookParts::Attach(van, "BrakeLamps", rear.Build(), drive.brakeLights).castShadows = false;
    LookParts::Attach(van, "LeftIndicators", left.Build(), drive.leftIndicators).castShadows = false;
    LookParts::Attach(van, "RightIndicators", right.Build(), drive.rightIndicators).castShadows = false;
    // Placed ahead of the lens, whose front face is at 2.485, so the light starts outside the van.
    for (float x : {-0.72f, 0.72f}) drive.headlights.push_back(&Headlight(van, {x, kBottom + 0.55f, 2.6f}));

    if (siren) {
        MeshBuilder red("SirenRed"), blue("SirenBlue");
        // Measured as if the siren object shared the van's origin: the lamps then start at kBottom
        // + 2.12, just over the cab roof at kBottom + 2.1.
        red.Box({-0.35f, kBottom + 2.2f, 1.6f}, {0.6f, 0.16f, 0.3f});
        blue.Box({0.35f, kBottom + 2.2f, 1.6f}, {0.6f, 0.16f, 0.3f});
        drive.sirenRed = Lamp("SirenRed", {0.9f, 0.1f, 0.1f, 1}, 0.1f);
        drive.sirenBlue = Lamp("SirenBlue", {0.1f, 0.25f, 0.9f, 1}, 0.1f);
        LookParts::Attach(*siren, "Red", red.Build(), drive.sirenRed).castShadows = false;
        LookParts::Attach(*siren, "Blue", blue.Build(), drive.sirenBlue).castShadows = false;
    }
    if (driver) {
        // The position is local, so it takes the driver to be a direct child of the van. With no
        // driver the cab stays empty.
        driver->transform().SetLocalPosition({-0.45f, kBottom + 0.15f, 1.55f});
        PersonLook::Attach(*driver, PersonLook::Style(0), true);
    }
}

void AttachBike(GameObject& bike, Color paint, GameObject* rider) {
    constexpr float kWheelY = -0.6f, kRadius = 0.33f;
    MeshBuilder frame("Motorbike");
    frame.Paint(kTrim);
    frame.Box({0, kWheelY + 0.35f, 0}, {0.32f, 0.4f, 0.7f});  // engine
    frame.Paint(paint);
    frame.Box({0, kWheelY + 0.68f, 0.2f}, {0.36f, 0.26f, 0.6f});   // tank
    frame.Box({0, kWheelY + 0.55f, -0.45f}, {0.3f, 0.15f, 0.6f});  // tail
    frame.Paint({0.1f, 0.1f, 0.1f, 1}).Box({0, kWheelY + 0.7f, -0.25f}, {0.3f, 0.08f, 0.55f});  // seat
    frame.Paint(kRim).Cylinder({0.15f, kWheelY + 0.05f, -0.35f}, 0.05f, 0.5f, 8);            // exhaust
    // The delivery box on the back.
    frame.Paint({0.85f, 0.15f, 0.1f, 1}).Box({0, kWheelY + 1.0f, -0.72f}, {0.5f, 0.42f, 0.42f});
    // Lies against the back of the box, whose rear face is at -0.72 - 0.21 = -0.93, and sticks out
    // 2 cm.
    frame.Paint({1, 1, 1, 1}).Box({0, kWheelY + 1.0f, -0.94f}, {0.3f, 0.12f, 0.02f});
    LookParts::Attach(bike, "Frame", frame.Build(), LookParts::Painted());

    auto& drive = bike.AddComponent<WheelsAndLamps>();
    drive.bike = bike.GetComponent<BikeController>();
    drive.wheelRadius = kRadius;
    if (drive.bike) drive.steerDegrees = drive.bike->maxSteerAngle;
    const Tyres tyres(kRadius, 0.12f);
    // The pivot is at the front wheel's centre. Bars, headlamp, light and wheel all hang from it
    // in its own coordinates, so one rotation steers them together.
    GameObject& fork = Part(bike, "Fork", {0, kWheelY, 0.7f});
    MeshBuilder bars("Handlebars");
    bars.Paint(kRim).Box({0, 0.45f, -0.08f}, {0.05f, 0.9f, 0.05f});
    bars.Paint(kTrim).Box({0, 0.95f, -0.15f}, {0.7f, 0.05f, 0.05f});
    bars.Paint(paint).Box({0, 0.8f, 0.0f}, {0.3f, 0.25f, 0.15f});
    LookParts::Attach(fork, "Bars", bars.Build(), LookParts::Painted());
    MeshBuilder lamp("BikeHeadlamp");
    lamp.Box({0, 0.78f, 0.09f}, {0.16f, 0.12f, 0.03f});
    LookParts::Attach(fork, "Headlamp", lamp.Build(), Lamp("Headlamp", {1, 1, 0.92f, 1}, 0.9f)).castShadows = false;
    drive.headlights.push_back(&Headlight(fork, {0, 0.78f, 0.2f}));
    drive.steering.push_back(&fork);
    // The fork serves as the front wheel's mount. Only the fork was added to steering, so the rear
    // wheel spins but doesn't turn aside.
    for (GameObject* mount : {&fork, &Part(bike, "RearWheelMount", {0, kWheelY, -0.7f})}) {
        GameObject& wheel = Part(*mount, "Wheel", {0, 0, 0});
        tyres.On(wheel);
        drive.wheels.push_back(&wheel);
    }
    MeshBuilder rear("BikeTail");
    rear.Box({0, kWheelY + 0.6f, -0.76f}, {0.18f, 0.08f, 0.04f});
    drive.brakeLights = Lamp("BrakeLamp", {0.8f, 0.05f, 0.05f, 1}, 0.4f);
    LookParts::Attach(bike, "BrakeLamp", rear.Build(), drive.brakeLights).castShadows = false;
    if (rider) {
        rider->transform().SetLocalPosition({0, kWheelY - 0.05f, -0.2f});
        // Style returns a copy, so adding the cap affects this rider alone.
        PersonStyle style = PersonLook::Style(0);
        style.cap = true;
        PersonLook::Attach(*rider, style, true);
    }
}

void AttachHelicopter(GameObject& helicopter, GameObject* pilot) {
    constexpr float kBottom = -1.25f;
    MeshBuilder body("Helicopter");
    const Color paint{0.92f, 0.92f, 0.95f, 1}, stripe{0.85f, 0.2f, 0.1f, 1};
    body.Paint(paint);
    // Scales first and then moves, which stretches the unit sphere into a hull 2.2 wide, 2.0 high
    // and 3.6 long.
    body.Place(glm::translate(glm::mat4(1), {0, kBottom + 1.4f, 0.8f}) * glm::scale(glm::mat4(1), {1.1f, 1.0f, 1.8f}));
    body.Sphere({0, 0, 0}, 1.0f, 14, 9);
    body.Place(glm::mat4(1));
    body.Paint(kGlass);
    // Ends at z 2.6 like the hull but is centred further forward, so the glass shows through where
    // the hull narrows toward the nose.
    body.Place(glm::translate(glm::mat4(1), {0, kBottom + 1.55f, 1.6f}) * glm::scale(glm::mat4(1), {0.95f, 0.75f, 1.0f}));
    body.Sphere({0, 0, 0}, 1.0f, 12, 7);
    body.Place(glm::mat4(1));
    body.Paint(paint).Box({0, kBottom + 1.7f, -2.4f}, {0.35f, 0.35f, 3.6f});  // tail boom
    body.Paint(stripe).Box({0, kBottom + 2.2f, -4.0f}, {0.1f, 1.0f, 0.7f});  // fin
    body.Paint(stripe).Box({0, kBottom + 1.15f, 0.8f}, {2.22f, 0.2f, 2.8f});
    body.Paint(kTrim);
    for (float x : {-0.85f, 0.85f}) {
        // The turn lays the cylinder along +z, so the skid runs from -1.2 to 2.4. The placement is
        // reset before the struts, which use body coordinates.
        body.Place(glm::translate(glm::mat4(1), {x, kBottom + 0.08f, -1.2f}) *
                   glm::rotate(glm::mat4(1), glm::radians(90.0f), kRight));
        body.Cylinder({0, 0, 0}, 0.07f, 3.6f, 8);
        body.Place(glm::mat4(1));
        for (float z : {-0.2f, 1.6f}) body.Box({x, kBottom + 0.45f, z}, {0.07f, 0.75f, 0.07f});
    }
    body.Box({0, kBottom + 2.5f, 0.6f}, {0.5f, 0.3f, 0.9f});  // rotor mast housing
    LookParts::Attach(helicopter, "Body", body.Build(), LookParts::Painted());

    auto& spin = helicopter.AddComponent<RotorSpin>();
    spin.flight = helicopter.GetComponent<HelicopterFlight>();
    // The hub reaches 0.15 below this pivot, to kBottom + 2.65, exactly the top of the mast
    // housing. The blades are centred on the pivot so they turn in place.
    GameObject& rotor = Part(helicopter, "Rotor", {0, kBottom + 2.8f, 0.6f});
    MeshBuilder blades("Rotor");
    blades.Paint({0.2f, 0.2f, 0.22f, 1}).Cylinder({0, -0.15f, 0}, 0.15f, 0.3f, 8);
    // Two crossed bars make four blades, 9 m from tip to tip.
    blades.Box({0, 0, 0}, {9.0f, 0.05f, 0.32f}).Box({0, 0, 0}, {0.32f, 0.05f, 9.0f});
    LookParts::Attach(rotor, "Blades", blades.Build(), LookParts::Painted());
    GameObject& tail = Part(helicopter, "TailRotor", {0.25f, kBottom + 2.0f, -4.0f});
    MeshBuilder small("TailRotor");
    // Thin along x, the axis RotorSpin turns it about, and set to one side so it clears the fin.
    small.Paint({0.2f, 0.2f, 0.22f, 1}).Box({0, 0, 0}, {0.05f, 1.4f, 0.15f});
    LookParts::Attach(tail, "Blades", small.Build(), LookParts::Painted());
    spin.mainRotor = &rotor;
    spin.tailRotor = &tail;
    if (pilot) {
        pilot->transform().SetLocalPosition({-0.35f, kBottom + 0.55f, 1.3f});
        PersonLook::Attach(*pilot, PersonLook::Style(0), true);
    }
}

void AttachCar(GameObject& car, Color paint) {
    MeshBuilder body("Car");
    // Here the origin is at ground level, unlike the van's: the wheel centres sit at 0.34, the
    // same as their radius.
    body.Paint(paint).Box({0, 0.6f, 0}, {1.8f, 0.7f, 4.2f});
    body.Box({0, 1.2f, -0.2f}, {1.6f, 0.55f, 2.2f});
    // Wider than the cabin by 1 cm a side but shorter and lower, so it shows only as a strip of
    // side windows.
    body.Paint(kGlass).Box({0, 1.2f, -0.2f}, {1.62f, 0.4f, 2.0f});
    body.Paint(kTrim).Box({0, 0.35f, 2.12f}, {1.84f, 0.22f, 0.1f}).Box({0, 0.35f, -2.12f}, {1.84f, 0.22f, 0.1f});
    // These lamps are plain paint in the body mesh and don't light up.
    body.Paint({1, 1, 0.9f, 1});
    for (float x : {-0.6f, 0.6f}) body.Box({x, 0.65f, 2.11f}, {0.35f, 0.15f, 0.04f});
    body.Paint({0.8f, 0.05f, 0.05f, 1});
    for (float x : {-0.65f, 0.65f}) body.Box({x, 0.7f, -2.11f}, {0.3f, 0.15f, 0.04f});
    LookParts::Attach(car, "Body", body.Build(), LookParts::Painted());
    const Tyres tyres(0.34f, 0.22f);
    for (float x : {-0.82f, 0.82f})
        for (float z : {-1.35f, 1.35f}) tyres.On(Part(car, "Wheel", {x, 0.34f, z}));
}

}  // namespace VehicleLook
