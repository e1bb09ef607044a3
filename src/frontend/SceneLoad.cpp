/*
 * Loads the scene at build index 1 when it starts.
 */
#include "frontend/SceneLoad.h"

#include "platform/Scenes.h"

void SceneLoad::Start() { Scenes::Load(kSplashBuildIndex); }
