/*
 * Registers the template that the boot step instantiates and turns the app's exit callbacks into
 * saves. Going to the background saves, coming back only logs, and quitting saves whether or not a
 * pause did so before.
 */
#include "core/GameEvent.h"

#include "core/GPDataBase.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Templates.h"

void GameEvent::RegisterTemplate() {
    Templates::Register("GameEvent", [](GameObject* parent) -> GameObject& {
        GameObject& object = GameObject::Create("GameEvent", parent);
        object.AddComponent<GameEvent>();
        return object;
    });
}

void GameEvent::OnApplicationPause(bool paused) {
    if (!paused) {
        Log::Info("Game resumed (app in foreground).");
        return;
    }
    Log::Info("Game paused (app in background).");
    GPDataBase::SaveProgress();
}

void GameEvent::OnApplicationQuit() { GPDataBase::SaveProgress(); }
