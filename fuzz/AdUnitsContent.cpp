// The ad facade and unit manager built from any ad_units.json, then the main
// menu: a bad file gives units left out with log lines, never a crash.
#include "content/MainMenuScene.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzGame::PlayContentFile("ad_units.json", kMainMenuScene, data, size);
    return 0;
}
