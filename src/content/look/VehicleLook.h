// The vehicles' looks and what moves on them: the van (body, windows, wheels
// that turn with the speed and steer with the wheel, head and brake lights,
// blinking indicators, the siren's lights), the motorbike (frame, wheels, the
// rider seated on it while it is ridden) and the helicopter with its rotor.
// The models hang under the vehicle's object; its colliders stay its shape.
#pragma once

#include <memory>
#include <vector>

#include "content/look/PersonLook.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

class BikeController;
class CarController;
class GameObject;
class HelicopterFlight;
class Light;
struct Material;

// Spins and steers a vehicle's wheels and drives its lamps from its controller.
class WheelsAndLamps : public Component {
  public:
    Ref<CarController> car;
    Ref<BikeController> bike;
    std::vector<Ref<GameObject>> wheels;      // spun about their axle
    std::vector<Ref<GameObject>> steering;    // turned about the vertical
    float wheelRadius = 0.4f;
    float steerDegrees = 35;
    std::shared_ptr<Material> brakeLights, leftIndicators, rightIndicators;
    std::vector<Ref<Light>> headlights;
    std::shared_ptr<Material> sirenRed, sirenBlue;

    void Update() override;

  private:
    float spin_ = 0;
};

// Turns the helicopter's rotors, faster while it is flown.
class RotorSpin : public Component {
  public:
    Ref<HelicopterFlight> flight;
    Ref<GameObject> mainRotor, tailRotor;
    void Update() override;

  private:
    float speed_ = 0, angle_ = 0;
};

namespace VehicleLook {
// `siren` and `driver` are the van's own child objects, shown by the game when they are wanted.
void AttachVan(GameObject& van, Color paint, GameObject* siren, GameObject* driver);
void AttachBike(GameObject& bike, Color paint, GameObject* rider);
void AttachHelicopter(GameObject& helicopter, GameObject* pilot);
// A plain car for the city's traffic, facing +z, its wheels on the ground at y = 0.
void AttachCar(GameObject& car, Color paint);
}  // namespace VehicleLook
