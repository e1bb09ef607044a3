// The three forms the player can be live in. The helicopter flies as a Bike:
// it sits in a motorbike slot and shares the motorbike's switching.
#pragma once

#include <cstdint>

enum class PlayerType : int32_t { Tps = 0, Car = 1, Bike = 2 };
