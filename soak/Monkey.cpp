/*
 * Turns one seeded random generator into a player's input, one frame per call to Act. Two
 * countdowns carry state between calls: the frames left in the background, which suspend
 * everything else, and the frames left of the current move. Since all draws share the generator,
 * adding or reordering one changes the rest of a seed's run.
 */
#include "Monkey.h"

#include <vector>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"

void Monkey::Act() {
    Engine& engine = Engine::Get();
    if (backgroundFramesLeft_ > 0) {
        // The frame that returns to the foreground also ends here, so play resumes on the next
        // call.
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
    // Starts at zero, so the first call that gets here picks a move; a draw of 10 then holds it
    // for ten such calls.
    if (--moveFramesLeft_ <= 0) PickNewMove();
    // The form can change under the keys (getting in, a scene load): handed
    // the keys every frame, the live one always holds them.
    controls_.Apply(axes_, DesktopControls::FindLiveForm());
}

void Monkey::PressSomething() {
    std::vector<Button*> pressable;
    for (const auto& object : Engine::Get().objects()) {
        if (!object || !object->activeInHierarchy()) continue;
        if (Button* button = object->GetComponent<Button>();
            button && button->enabled() && button->CanPress())
            pressable.push_back(button);
    }
    // Also keeps the modulo below from dividing by zero.
    if (pressable.empty()) return;
    Button* button = pressable[random_() % pressable.size()];
    // Read before Press, so the button is not touched once its handler has run.
    tally_.buttonsPressed.insert(button->gameObject().name);
    button->Press();
    ++tally_.presses;
}

void Monkey::PickNewMove() {
    auto coin = [this] { return Chance(2); };
    axes_ = {};
    // Mostly forward, as a player mostly is; now and then standing still.
    if (!Chance(6)) {
        // Once moving, forward comes up 4 times in 5; the coin splits the rest evenly between
        // reverse and no drive.
        const bool forward = !Chance(5);
        axes_.forward = forward ? 1.0f : coin() ? -1.0f : 0.0f;
        const bool left = Chance(3);
        axes_.turn = left ? -1.0f : Chance(3) ? 1.0f : 0.0f;
        axes_.brake = Chance(8) ? 1.0f : 0.0f;
        const bool up = Chance(6);
        axes_.lift = up ? 1.0f : Chance(8) ? -1.0f : 0.0f;
    }
    moveFramesLeft_ = Between(10, 240);
    ++tally_.moves;
}
