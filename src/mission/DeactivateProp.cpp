/*
 * Start schedules a single delayed call that switches the object off.
 */
#include "mission/DeactivateProp.h"

#include "platform/GameObject.h"

void DeactivateProp::Start() {
    Invoke("DeactivateProp", time, [this] { gameObject().SetActive(false); });
}
