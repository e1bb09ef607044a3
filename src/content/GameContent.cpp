#include "content/GameContent.h"

#include "core/GameEvent.h"

void RegisterGameContent() { GameEvent::RegisterTemplate(); }
