// The main menu built from any garage.json: a bad file gives shops with
// plain items and log lines, never a crash or undefined behaviour.
#include "content/MainMenuScene.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzGame::PlayContentFile("garage.json", kMainMenuScene, data, size);
    return 0;
}
