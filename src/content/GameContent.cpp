#include "content/GameContent.h"

#include "content/GameplayScene.h"
#include "core/GameEvent.h"

void RegisterGameContent() {
    GameEvent::RegisterTemplate();
    RegisterGameplayScene();
}
