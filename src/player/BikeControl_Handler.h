// The motorbike's own pieces beside the motorbike controller (get-in zone, rider figure,
// drop-off point, engine sounds) and the hard stops and parking glide. The
// helicopter carries one too, so it switches and brakes as a motorbike.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class AudioClip;
class AudioSource;
class Rigidbody;

class BikeControl_Handler : public Component {
  public:
    Ref<Rigidbody> _rigid;
    float parkingSpeed = 1;
    Ref<GameObject> triggerGetin;
    Ref<GameObject> tpsPos_Car;
    Ref<GameObject> driver;
    Ref<AudioSource> enginestart;
    const AudioClip* startsound = nullptr;
    Ref<GameObject> bikeallSounds;
    bool havingParcel = false;
    Ref<GameObject> CutScene;

    void HardBrake();
    void HardBrake_AutoRelease();
    void ResetBusDrag();
    void AutoParkBus(GameObject* target);
    Routine ParkBus(Ref<GameObject> target);
    void BikeEngineCall();
    Routine BikeEngineStart();
    void EngineSoundControl(bool on);
};
