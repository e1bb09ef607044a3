/*
 * Registers the game event template first, then the start, main menu and gameplay scenes.
 */
#include "content/GameContent.h"

#include "content/GameplayScene.h"
#include "content/MainMenuScene.h"
#include "content/StartScenes.h"
#include "core/GameEvent.h"

void RegisterGameContent() {
    GameEvent::RegisterTemplate();
    RegisterStartScenes();
    RegisterMainMenuScene();
    RegisterGameplayScene();
}
