/*
 * Creates the record before LoadProgress, which needs it to exist, and skips both when one is
 * already there. The "GameEvent" template must be registered before Init runs.
 */
#include "core/GameBoot.h"

#include <memory>

#include "core/GPDataBase.h"
#include "core/SaveData.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Templates.h"

void GameBoot::Init() {
    if (!SaveData::Instance) {
        SaveData::Instance = std::make_unique<SaveData>();
        GPDataBase::LoadProgress();
    }
    GameObject* events = Templates::Instantiate("GameEvent");
    CB_CHECK_OR_RETURN(events, "The game will not save when it goes to the background or quits");
    events->DontDestroyOnLoad();
}
