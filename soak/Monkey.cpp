#include "Monkey.h"

#include <vector>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"

void Monkey::Act() {
    Engine& engine = Engine::Get();
    if (backgroundFramesLeft_ > 0) {
        if (--backgroundFramesLeft_ == 0) engine.SendToForeground();
        return;
    }
    if (Chance(900)) {
        engine.SendToBackground();
        backgroundFramesLeft_ = Between(1, 120);
        ++tally_.backgrounds;
        return;
    }
    if (Chance(400)) {
        networkOn_ = !networkOn_;
        Device::SetNetworkReachable(networkOn_);
        ++tally_.networkChanges;
    }
    if (Chance(25)) PressSomething();
    if (--moveFramesLeft_ <= 0) PickNewMove();
    // The form can change under the keys (getting in, a scene load): handed
    // the keys every frame, the live one always holds them.
    controls_.Apply(keys_, DesktopControls::FindLiveForm());
}

void Monkey::PressSomething() {
    std::vector<Button*> pressable;
    for (const auto& object : Engine::Get().objects()) {
        if (!object || !object->activeInHierarchy()) continue;
        if (Button* button = object->GetComponent<Button>();
            button && button->enabled() && button->CanPress())
            pressable.push_back(button);
    }
    if (pressable.empty()) return;
    Button* button = pressable[random_() % pressable.size()];
    tally_.buttonsPressed.insert(button->gameObject().name);
    button->Press();
    ++tally_.presses;
}

void Monkey::PickNewMove() {
    auto coin = [this] { return Chance(2); };
    keys_ = {};
    // Mostly forward, as a player mostly is; now and then standing still.
    if (!Chance(6)) {
        keys_.forward = !Chance(5);
        keys_.back = !keys_.forward && coin();
        keys_.left = Chance(3);
        keys_.right = !keys_.left && Chance(3);
        keys_.brake = Chance(8);
        keys_.up = Chance(6);
        keys_.down = !keys_.up && Chance(8);
    }
    moveFramesLeft_ = Between(10, 240);
    ++tally_.moves;
}
