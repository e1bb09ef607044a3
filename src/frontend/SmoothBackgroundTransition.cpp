/*
 * Swaps two stacked images back and forth: the hidden one gets the next sprite, then their
 * opacities cross. Start and OnEnable both call ShowCurrent to put the pair in a known state
 * before launching Cycle. The index and the image roles change only once a fade is complete, so an
 * interrupted fade starts over from the old picture.
 */
#include "frontend/SmoothBackgroundTransition.h"

#include <algorithm>

#include "platform/Time.h"
#include "platform/ui/Image.h"

namespace {
void SetOpacity(Image* image, float alpha) {
    if (image) image->color.a = std::clamp(alpha, 0.0f, 1.0f);
}
}  // namespace

void SmoothBackgroundTransition::Start() {
    started = true;
    if (backgroundSprites.size() < 2) return;
    currentIndex = 0;
    isShowingA = true;
    if (bgImageB) bgImageB->sprite = backgroundSprites[1];
    ShowCurrent();
    StartRoutine(Cycle());
}

// A hidden object's routines end; the cycle starts again once it is shown.
void SmoothBackgroundTransition::OnEnable() {
    // Until Start has run, this guard leaves the launch to Start; otherwise two cycles could drive
    // the same images.
    if (!started || backgroundSprites.size() < 2) return;
    ShowCurrent();
    StartRoutine(Cycle());
}

void SmoothBackgroundTransition::ShowCurrent() {
    Image* shown = (isShowingA ? bgImageA : bgImageB).get();
    Image* hidden = (isShowingA ? bgImageB : bgImageA).get();
    if (shown) shown->sprite = backgroundSprites[currentIndex];
    SetOpacity(shown, 1);
    SetOpacity(hidden, 0);
}

Routine SmoothBackgroundTransition::Cycle() {
    for (;;) {
        co_await Wait(waitBetween);
        // With three sprites, index 2 gives (2 + 1) % 3 = 0, so the last picture leads back to the
        // first.
        const int next = (currentIndex + 1) % static_cast<int>(backgroundSprites.size());
        Image* shown = (isShowingA ? bgImageA : bgImageB).get();
        Image* hidden = (isShowingA ? bgImageB : bgImageA).get();
        if (hidden) hidden->sprite = backgroundSprites[next];
        if (fadeDuration > 0) {
            for (float t = 0; t < fadeDuration; t += Time::deltaTime()) {
                SetOpacity(shown, 1 - t / fadeDuration);
                SetOpacity(hidden, t / fadeDuration);
                co_await NextFrame();
            }
        }
        // The loop stops at the first t that reaches fadeDuration without drawing it, so the end
        // values are set here; with a zero fade these two lines are the whole switch.
        SetOpacity(shown, 0);
        SetOpacity(hidden, 1);
        currentIndex = next;
        isShowingA = !isShowingA;
    }
}
