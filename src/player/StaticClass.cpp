/*
 * Puts the shared values back to zero, false and no object.
 */
#include "player/StaticClass.h"

void StaticClass::Reset() {
    currentcar = 0;
    selectedCar = 0;
    mission_no = 0;
    missionStarted = false;
    lastCP.reset();
    _getintriggerobj.reset();
}
