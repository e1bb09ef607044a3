// A menu background that cross-fades through its pictures for as long as it
// is shown, on two stacked full-screen images. Hidden and shown again, it
// carries on from the picture it was showing.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class Image;
class Sprite;

class SmoothBackgroundTransition : public Component {
  public:
    Ref<Image> bgImageA, bgImageB;
    std::vector<const Sprite*> backgroundSprites;
    float fadeDuration = 2;  // seconds; 0 switches at once
    float waitBetween = 3;

    void OnEnable() override;
    void Start() override;

    int shownIndex() const { return currentIndex; }

  private:
    void ShowCurrent();
    Routine Cycle();

    int currentIndex = 0;
    bool isShowingA = true;
    bool started = false;
};
