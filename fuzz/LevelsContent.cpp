// The gameplay scene built from any levels.json: a bad file gives a plain
// scene with log lines, never a crash or undefined behaviour.
#include "content/GameplayScene.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzGame::PlayContentFile("levels.json", kGameplayScene, data, size);
    return 0;
}
