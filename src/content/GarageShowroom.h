// The garage's 3D showroom in the menu scene: the vehicles on a turntable,
// each on its spawn point with its shadow, the riders beside it, and two
// stands of their own, with their cameras, for the on-foot characters and
// the guns. Every model is built hidden; the shops show the one on show.
#pragma once

#include <vector>

#include "content/GarageData.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

class VirtualCamera;

struct GarageShowroom {
    Ref<GameObject> vehicleRoot;  // vehicles and riders: what the vehicle and rider shops show
    Ref<GameObject> turntable;    // what the vehicle shop's orbit camera circles
    std::vector<Ref<GameObject>> vehicles, vehicleShadows;
    std::vector<Ref<GameObject>> riders, riderSpots, riderShadows;
    Ref<GameObject> riderSpot;    // where the rider camera looks
    Ref<GameObject> characterRoot;
    std::vector<Ref<GameObject>> characters;
    Ref<VirtualCamera> characterCam;
    Ref<GameObject> gunRoot;
    std::vector<Ref<GameObject>> guns;
    Ref<VirtualCamera> gunCam;
};

GarageShowroom BuildGarageShowroom(GameObject& sceneRoot, const GarageData::Shops& shops);
