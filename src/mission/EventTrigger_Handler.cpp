/*
 * Passes parameterless signals on to whichever controller deals with them and keeps no state of
 * its own. The three cut-scene endings first let the level script continue and then hide the fade
 * panel, which happens even when there is no level script. Each controller is tested before use,
 * so a signal raised without it does nothing.
 */
#include "mission/EventTrigger_Handler.h"

#include "frontend/Sfx_Manager_KVR.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "mission/Vfx_Manager_KVR.h"

namespace {
void HideFadePanel() {
    if (Vfx_Manager_KVR::instance) Vfx_Manager_KVR::instance->HideFadePanel();
}
}  // namespace

void EventTrigger_Handler::StartCS_End_Signal() {
    if (Level_KVR::instance) Level_KVR::instance->StartLevelAfterCS();
    HideFadePanel();
}

void EventTrigger_Handler::MidCS_End_Signal() {
    if (Level_KVR::instance) Level_KVR::instance->ResumeAfterMidCS();
    HideFadePanel();
}

void EventTrigger_Handler::EndCS_End_Signal() {
    if (Level_KVR::instance) Level_KVR::instance->AfterEndCsPlay();
    HideFadePanel();
}

void EventTrigger_Handler::ComEvent() {
    if (GameManager_KVR::instance) StartRoutine(GameManager_KVR::instance->CalltoComplete());
}

void EventTrigger_Handler::CallDeactivateBars_Event() {
    if (Vfx_Manager_KVR::instance) Vfx_Manager_KVR::instance->DeactivateUpperbar();
}

void EventTrigger_Handler::OnBusDoorOpenEvent() {
    if (Sfx_Manager_KVR::instance) Sfx_Manager_KVR::instance->PlayBushornArrival();
}

void EventTrigger_Handler::OnBusDoorCloseEvent() {}
