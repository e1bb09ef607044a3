/*
 * Range-checks the shared choice: with count 4, 3 is kept, while 4 or -1 gives the fallback.
 */
#include "garage/VehicleRiderShop.h"

#include "player/PlayerActivate_KVR.h"

int ChosenVehicleOr(int fallback, int count) {
    const int chosen = PlayerActivate_KVR::selectedPlayerindex;
    return chosen >= 0 && chosen < count ? chosen : fallback;
}
