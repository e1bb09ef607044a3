#include "frontend/Splash_Script.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/ui/Image.h"

void Splash_Script::Start() {
    CB_CHECK_OR_RETURN(!sceneName.empty(), "Scene name is not set.");
    if (!Scenes::Exists(sceneName)) {
        // An empty bar that never fills would hold the screen for ever: a
        // loading panel closes again, so the screen below stays usable.
        Log::Error("Scene '" + sceneName + "' is not registered; nothing to load");
        if (gameObject().parent()) gameObject().SetActive(false);
        return;
    }
    StartRoutine(LoadScene());
}

Routine Splash_Script::LoadScene() {
    co_await Wait(initialDelay);
    auto load = Scenes::LoadAsync(sceneName);
    load->allowSceneActivation = false;
    while (!load->isDone) {
        if (loadingBar) loadingBar->SetFillAmount(std::clamp(load->progress / 0.9f, 0.0f, 1.0f));
        if (load->progress >= 0.9f && !load->allowSceneActivation) {
            if (loadingBar) loadingBar->SetFillAmount(1);
            load->allowSceneActivation = true;
        }
        co_await NextFrame();
    }
}
