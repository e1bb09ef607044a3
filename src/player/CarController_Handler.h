// The van's own pieces beside the car controller that drives it: get-in zone,
// seated driver, drop-off point, siren, sounds, flags and plates, and the few
// things the game does to a van from outside: hard stops and the parking glide.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class Rigidbody;

class CarController_Handler : public Component {
  public:
    Ref<Rigidbody> _rigid;
    float parkingSpeed = 1;
    Ref<GameObject> audioSources;
    Ref<GameObject> triggerGetin;
    Ref<GameObject> tpsPos_Car;
    Ref<GameObject> sirenobj;
    Ref<GameObject> driver;
    std::vector<Ref<GameObject>> allflags;
    std::vector<Ref<GameObject>> allPlates;
    bool havingParcel = false;
    Ref<GameObject> CutScene;

    void Start() override;

    void HardBrake();
    void HardBrake_AutoRelease();
    void ResetBusDrag();
    void AutoParkBus(GameObject* target);
    Routine ParkBus(Ref<GameObject> target);
    void MuteVehicleSounds();
    void UnmuteVehiceSounds();
    void ChangeCarFlag(int index);
    void ChangeCarPlate(int index);
};
