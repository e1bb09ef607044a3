#include "frontend/Splash_Script.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/ui/Image.h"

void Splash_Script::Start() {
    CB_CHECK_OR_RETURN(!sceneName.empty(), "Scene name is not set.");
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
