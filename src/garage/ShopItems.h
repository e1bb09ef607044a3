// The items of the garage's four shops, one record per item, filled by the
// scene. What the player owns is not here but in the saved game record, by
// item position.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Object.h"

// A vehicle of the vehicle shop. The stats are bar fills from 0 to 1.
struct player {
    std::string playername;
    Ref<GameObject> playerobj;  // the model shown in the showroom
    int price = 0;
    float speed = 0, handling = 0, braking = 0, suspension = 0;
};

// A delivery rider: one per vehicle, and owned with it.
struct DeliveryBoy : player {};

struct Tps {
    std::string playername;
    Ref<GameObject> playerobj;
    int price = 0;
    float health = 0, height = 0, experience = 0, age = 0;
};

struct Gun {
    std::string gunname;
    Ref<GameObject> gunobj;
    int price = 0;
    float damage = 0, firerate = 0, recoil = 0, range = 0;
};
