/*
 * Records the chosen mode before ModeSelection_Next reads it to pick a panel.
 */
#include "frontend/ModeSelection.h"

#include "frontend/MainMenu_KVR.h"

void ModeSelection::ModebtnClick(int index) {
    modeIndex = index;
    if (MainMenu_KVR::instance) MainMenu_KVR::instance->ModeSelection_Next();
}
