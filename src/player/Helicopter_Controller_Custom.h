// The helicopter's variant of the motorbike handler: the same pieces and
// operations, except that releasing a hard brake leaves the body's kinematic
// state alone, since the flight controller owns it.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class AudioClip;
class AudioSource;
class Rigidbody;

class Helicopter_Controller_Custom : public Component {
  public:
    Ref<Rigidbody> _rigid;
    float parkingSpeed = 1;
    Ref<GameObject> triggerGetin;
    Ref<GameObject> tpsPos_Car;
    Ref<GameObject> driver;
    Ref<AudioSource> enginestart;
    const AudioClip* startsound = nullptr;
    Ref<GameObject> bikeallSounds;

    void HardBrake();
    void HardBrake_AutoRelease();
    void ResetBusDrag();
    void AutoParkBus(GameObject* target);
    Routine ParkBus(Ref<GameObject> target);
    void BikeEngineCall();
    Routine BikeEngineStart();
    void EngineSoundControl(bool on);
};
