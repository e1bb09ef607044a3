/*
 * Runs once in Awake, and an unset environment reference is skipped.
 */
#include "mission/Enable_me.h"

void Enable_me::Awake() {
    if (environment) environment->SetActive(true);
}
