/*
 * The event calls run before the switch-off, not after it.
 */
#include "mission/Disable_me.h"

#include "platform/GameObject.h"

void Disable_me::OnEnable() {
    Invoke("DisableSelf", delay, [this] {
        _callfunction.Invoke();
        gameObject().SetActive(false);
    });
}
