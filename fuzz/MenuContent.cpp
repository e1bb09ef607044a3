// The main menu built from any menu.json: a bad file gives a plain menu with
// log lines, never a crash or undefined behaviour.
#include "content/MainMenuScene.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzGame::PlayContentFile("menu.json", kMainMenuScene, data, size);
    return 0;
}
